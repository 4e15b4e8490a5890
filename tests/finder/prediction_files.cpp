/*
 * Gives each prediction test its own working directory, entered before the test and left before it
 * is deleted, with helpers that fill it and build the pattern for an expected error message.
 */
#include "prediction_files.h"

#include "kova_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

void PredictionFilesTest::SetUp() {
  std::vector<char> cwd(4096);
  ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
  previousDirectory_ = cwd.data();
  // The count rises with each test in the process, giving finder-1, finder-2 and so on.
  static int serial = 0;
  directory_ = kovatest::scratch("finder-" + std::to_string(++serial)).string();
  ASSERT_EQ(chdir(directory_.c_str()), 0);
}

void PredictionFilesTest::TearDown() {
  // Either string is still empty if an assertion ended SetUp early.
  if (!previousDirectory_.empty()) {
    EXPECT_EQ(chdir(previousDirectory_.c_str()), 0);
  }
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

void PredictionFilesTest::writeFile(const std::string &name, const std::string &bytes) {
  // Also clears a directory of this name, which could not be opened for writing.
  removeFile(name);
  std::ofstream out(directory_ + "/" + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << name;
}

void PredictionFilesTest::removeFile(const std::string &name) {
  std::error_code ignored;
  std::filesystem::remove_all(directory_ + "/" + name, ignored);
}

std::string getLonMaxLatAMessage(const std::string &what) {
  std::string escaped;
  for (char c : what) {
    // Escaped, the dot in long.dat matches only a dot.
    if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return "^\n\nERROR in file getLonMaxLatA, line [0-9]+, " + escaped + "\n\n$";
}
