// Scratch directories with pred_fit.dat and long.dat for the prediction table tests.
#ifndef KOVA_TESTS_FINDER_PREDICTION_FILES_H
#define KOVA_TESTS_FINDER_PREDICTION_FILES_H

#include <gtest/gtest.h>

#include <string>

// Each test runs in a fresh directory of the test process's scratch area, entered in
// SetUp and removed in TearDown, so that the routine's relative file names resolve there.
class PredictionFilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes (or replaces) a file of the scratch directory with exactly these bytes.
  void writeFile(const std::string &name, const std::string &bytes);
  // Removes a file (or directory) of the scratch directory if it exists.
  void removeFile(const std::string &name);

  std::string directory_;
  std::string previousDirectory_;
};

// A regular expression (POSIX extended) matching exactly one of getLonMaxLatA's messages,
// "\n\nERROR in file getLonMaxLatA, line <n>, <what>\n\n", with any line number.
std::string getLonMaxLatAMessage(const std::string &what);

#endif  // KOVA_TESTS_FINDER_PREDICTION_FILES_H
