// openDataFile (fileio/data_file.h): only regular files, opened without blocking, and never
// more than the bound read, even from a file that grows while it is read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "data_file.h"

namespace {

namespace fs = std::filesystem;
using kova_io::DataFileFault;
using kova_io::openDataFile;

// Tests openDataFile with real files, links, a FIFO and devices in a directory named after the
// process id. One test runs a table of paths and bounds, checking the reported fault and, where a
// stream is returned, its contents. The other enlarges a file after it has been opened. Both read
// through drain, which records the bytes together with how the stream ended, so a read error can
// be told from a normal end of file.
fs::path scratchDir() {
  const fs::path dir = fs::temp_directory_path() / ("kova-data-file-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

void writeText(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Everything the stream gives, and whether it ended in an error (with its errno).
struct Drained {
  std::string bytes;
  bool error;
  int code;
};

Drained drain(std::FILE *stream) {
  Drained d{"", false, 0};
  char buffer[7];  // small reads, so that the bound falls inside one
  std::size_t got;
  // fread leaves errno alone on success, so clearing it first keeps an older value from being
  // reported as this stream's.
  errno = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) d.bytes.append(buffer, got);
  d.error = std::ferror(stream) != 0;
  d.code = errno;
  return d;
}

TEST(DataFile, OnlyRegularFilesWithinTheBoundAreOpened) {
  const fs::path dir = scratchDir();
  writeText(dir / "ten", "0123456789");
  writeText(dir / "empty", "");
  // A directory with the same process id may remain from an earlier run, and mkfifo and
  // create_symlink fail on an existing name.
  fs::remove(dir / "fifo");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "directory");
  fs::remove(dir / "link");
  fs::create_symlink(dir / "ten", dir / "link");
  // A null contents marks a path that must not open. The bound is inclusive: ten bytes open with a
  // bound of 10 and are too large for 9.
  const struct {
    std::string path;
    std::uint64_t bound;
    DataFileFault fault;
    const char *contents;  // what the stream gives when it opens
  } rows[] = {
      {(dir / "ten").string(), 10, DataFileFault::kNone, "0123456789"},
      {(dir / "ten").string(), 100, DataFileFault::kNone, "0123456789"},
      {(dir / "link").string(), 10, DataFileFault::kNone, "0123456789"},  // a link is followed
      {(dir / "empty").string(), 0, DataFileFault::kNone, ""},
      {(dir / "ten").string(), 9, DataFileFault::kTooLarge, nullptr},
      {(dir / "missing").string(), 10, DataFileFault::kCannotOpen, nullptr},
      {(dir / "fifo").string(), 10, DataFileFault::kNotRegular, nullptr},  // no writer: no wait
      {(dir / "directory").string(), 10, DataFileFault::kNotRegular, nullptr},
      {"/dev/zero", 10, DataFileFault::kNotRegular, nullptr},
      {"/dev/null", 10, DataFileFault::kNotRegular, nullptr},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.path + " bound " + std::to_string(row.bound));
    DataFileFault fault = DataFileFault::kNone;
    struct stat identity {};
    std::FILE *stream = openDataFile(row.path.c_str(), row.bound, &fault, &identity);
    // The enum values are compared as integers so that a mismatch prints readable numbers.
    EXPECT_EQ(static_cast<int>(fault), static_cast<int>(row.fault));
    if (row.contents == nullptr) {
      EXPECT_EQ(stream, nullptr);
      continue;
    }
    ASSERT_NE(stream, nullptr);
    // For the link row too the mode is that of a regular file, so identity describes the opened
    // target, not the link.
    EXPECT_TRUE(S_ISREG(identity.st_mode));
    const Drained d = drain(stream);
    EXPECT_EQ(d.bytes, row.contents);
    EXPECT_FALSE(d.error);
    EXPECT_EQ(std::fclose(stream), 0);
  }
  fs::remove_all(dir);
}

TEST(DataFile, AFileThatGrowsPastTheBoundWhileReadGivesAReadErrorThere) {
  const fs::path dir = scratchDir();
  writeText(dir / "growing", "0123456789");
  DataFileFault fault;
  // The file has 10 bytes here, within the bound of 12, so opening succeeds and the limit must act
  // during reading.
  std::FILE *stream = openDataFile((dir / "growing").c_str(), 12, &fault);
  ASSERT_NE(stream, nullptr);
  {
    // The inner block closes the appending stream, so all 1010 bytes are in the file before
    // draining starts. The 7-byte reads then give 7 and 5 bytes, reaching 12.
    std::ofstream more(dir / "growing", std::ios::binary | std::ios::app);
    more << std::string(1000, 'x');
  }
  const Drained d = drain(stream);
  EXPECT_EQ(d.bytes, "0123456789xx");  // exactly the bound
  EXPECT_TRUE(d.error);
  EXPECT_EQ(d.code, EFBIG) << std::strerror(d.code);
  std::fclose(stream);
  fs::remove_all(dir);
}

}  // namespace
