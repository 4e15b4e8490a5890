// The sites file read whole by the bounded reader (read_sites_file.h): a regular file of at
// most 64 MiB, and every other path refused with its reason, never waiting.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mission.h"
#include "plan.h"
#include "read_sites_file.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

namespace fs = std::filesystem;

class SitesFileReading : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kova_sites_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SitesFileReading, ReadsOnlyABoundedRegularFileAndNeverWaits) {
  const fs::path regular = dir_ / "sites.csv";
  std::ofstream(regular) << "lat,lon\n1,2\n";
  std::string bytes;
  std::string error;
  ASSERT_TRUE(
      kova_io::readSitesFile(regular.string(), kova::mission::kMaxSitesFileBytes, &bytes, &error))
      << error;
  EXPECT_EQ(bytes, "lat,lon\n1,2\n");

  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir_ / "big.csv";
  std::ofstream(big).close();
  fs::resize_file(big, kova::mission::kMaxSitesFileBytes + 1);  // sparse
  const fs::path atLimit = dir_ / "limit.csv";
  std::ofstream(atLimit).close();
  fs::resize_file(atLimit, kova::mission::kMaxSitesFileBytes);

  struct Row {
    fs::path path;
    const char *message;
  };
  const Row rows[] = {
      {dir_ / "missing.csv", "cannot be opened: No such file or directory"},
      {dir_, "is a directory, not a sites file"},
      {fifo, "is not a regular file"},  // a FIFO without a writer must not block
      {big, "is larger than 64 MiB"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.path.string());
    std::string untouched = "x";
    EXPECT_FALSE(kova_io::readSitesFile(row.path.string(), kova::mission::kMaxSitesFileBytes,
                                        &untouched, &error));
    EXPECT_EQ(error, row.message);
    EXPECT_EQ(untouched, "x");
  }
  ASSERT_TRUE(
      kova_io::readSitesFile(atLimit.string(), kova::mission::kMaxSitesFileBytes, &bytes, &error))
      << error;
  // The limit is the caller's, and the message says it as given.
  std::string untouched = "x";
  EXPECT_FALSE(kova_io::readSitesFile(regular.string(), 11, &untouched, &error));
  EXPECT_EQ(error, "is larger than 11 bytes");
  EXPECT_EQ(untouched, "x");
  EXPECT_TRUE(kova_io::readSitesFile(regular.string(), 12, &untouched, &error)) << error;
  EXPECT_EQ(bytes.size(), kova::mission::kMaxSitesFileBytes);
  // A file of NUL bytes is read whole and then refused by the reader of its contents.
  std::vector<Site> sites;
  EXPECT_FALSE(kova::parseSitesCsv(bytes, 0.0f, &sites, &error));
  EXPECT_EQ(error, "line 1, column 1: a NUL byte (the file must be UTF-8 text)");
}

}  // namespace
