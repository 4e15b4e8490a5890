// kova_fileio: files written through a private temporary and renamed over the target.
//
// The failures a program meets are made real: a file size limit (RLIMIT_FSIZE, in a child
// process) for a write that stops half way, and a rename that fails, by this executable's
// own rename() in front of the C library's (it fails the call chosen by a test, and
// otherwise renames).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "kova_test_support.h"

namespace {

int gRenameCalls = 0;
int gFailRenameCall = 0;  // the call (counted from 1) that fails; 0: none

}  // namespace

extern "C" int rename(const char *from, const char *to) noexcept {
  ++gRenameCalls;
  if (gFailRenameCall != 0 && gRenameCalls == gFailRenameCall) {
    errno = EXDEV;
    return -1;
  }
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A directory of the test's own, removed with its contents at the end.
class Scratch : public kovatest::TempDir {
 public:
  Scratch() : kovatest::TempDir("kova-fileio") {}
};

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    gRenameCalls = 0;
    gFailRenameCall = 0;
  }
  void TearDown() override { gFailRenameCall = 0; }
};

// Runs `write` in a child limited to `limit` bytes per file (writes beyond fail with
// EFBIG); returns the child's exit status: 0 when `write` returned true.
template <typename Write>
int underFileSizeLimit(rlim_t limit, Write write) {
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    _exit(write() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AtomicFile, WritesANewFileWithTheUmaskAndKeepsTheModeOfAnOldOne) {
  Scratch dir;
  const mode_t saved = umask(027);
  std::string error;
  const bool created = writeFileAtomically((dir / "new.dat").string(), "new\n", &error);
  umask(saved);
  ASSERT_TRUE(created) << error;
  EXPECT_EQ(readFile(dir / "new.dat"), "new\n");
  EXPECT_EQ(fs::status(dir / "new.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  writeFile(dir / "old.dat", "old\n");
  chmod((dir / "old.dat").c_str(), 0604);
  ASSERT_TRUE(writeFileAtomically((dir / "old.dat").string(), "replaced\n", &error)) << error;
  EXPECT_EQ(readFile(dir / "old.dat"), "replaced\n");
  struct stat st {};
  ASSERT_EQ(stat((dir / "old.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"new.dat", "old.dat"}));  // no temporary
}

TEST_F(AtomicFile, ABareNameIsWrittenInTheWorkingDirectory) {
  Scratch dir;
  const fs::path start = fs::current_path();
  fs::current_path(dir.path());
  std::string error;
  const bool ok = writeFileAtomically("bare.dat", "bare\n", &error);
  fs::current_path(start);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(readFile(dir / "bare.dat"), "bare\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"bare.dat"});
}

TEST_F(AtomicFile, RefusesTargetsThatAreNotRegularFilesAndLeavesThemAlone) {
  Scratch dir;
  fs::create_directory(dir / "a-directory");
  ASSERT_EQ(mkfifo((dir / "a-fifo").c_str(), 0600), 0);
  const bool haveDevice = mknod((dir / "a-device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  struct Row {
    std::string target;
    const char *complaint;
  };
  std::vector<Row> rows = {
      {(dir / "a-directory").string(), "is a directory, not a regular file"},
      {(dir / "a-fifo").string(), "is a FIFO, not a regular file"},
      {(dir / "a-directory").string() + "/", "names a directory, not a file"},
      {"", "no file name given"},
      {(dir / "missing-dir" / "x.dat").string(), "cannot create a temporary file in"},
  };
  if (haveDevice) {
    rows.push_back({(dir / "a-device").string(), "is a character device, not a regular file"});
  } else {
    std::cout << "mknod is not permitted here: the device row is left out\n";
  }
  const std::vector<std::string> before = dir.entries();
  for (const Row &row : rows) {
    std::string error;
    EXPECT_FALSE(writeFileAtomically(row.target, "contents\n", &error)) << row.target;
    EXPECT_NE(error.find(row.complaint), std::string::npos) << row.target << ": " << error;
    EXPECT_FALSE(
        writeFilesAtomically({{(dir / "first.dat").string(), "1\n"}, {row.target, "2\n"}}, &error))
        << row.target;
    EXPECT_NE(error.find(row.complaint), std::string::npos) << row.target << ": " << error;
    EXPECT_EQ(dir.entries(), before) << row.target;
  }
  EXPECT_TRUE(fs::is_directory(dir / "a-directory"));
  EXPECT_TRUE(fs::is_fifo(dir / "a-fifo"));
  if (haveDevice) {
    EXPECT_TRUE(fs::is_character_file(dir / "a-device"));
  }
}

TEST_F(AtomicFile, ASymbolicLinkAsTheTargetIsReplacedAndItsTargetNeverWritten) {
  Scratch dir;
  writeFile(dir / "victim", "precious\n");
  fs::create_symlink(dir / "victim", dir / "table.dat");
  std::string error;
  ASSERT_TRUE(writeFileAtomically((dir / "table.dat").string(), "table\n", &error)) << error;
  EXPECT_FALSE(fs::is_symlink(dir / "table.dat"));
  EXPECT_EQ(readFile(dir / "table.dat"), "table\n");
  EXPECT_EQ(readFile(dir / "victim"), "precious\n");

  fs::create_symlink(dir / "victim", dir / "second.dat");
  ASSERT_TRUE(writeFilesAtomically(
      {{(dir / "table.dat").string(), "t2\n"}, {(dir / "second.dat").string(), "s2\n"}}, &error))
      << error;
  EXPECT_EQ(readFile(dir / "second.dat"), "s2\n");
  EXPECT_EQ(readFile(dir / "victim"), "precious\n");
}

TEST_F(AtomicFile, LinksPlantedAtFixedTemporaryNamesAreNeverFollowed) {
  Scratch dir;
  writeFile(dir / "victim", "precious\n");
  for (const char *name : {"table.dat.tmp", ".table.dat.tmp", ".table.dat", "table.dat~"}) {
    fs::create_symlink(dir / "victim", dir / name);
  }
  std::string error;
  ASSERT_TRUE(writeFileAtomically((dir / "table.dat").string(), "table\n", &error)) << error;
  EXPECT_EQ(readFile(dir / "table.dat"), "table\n");
  EXPECT_EQ(readFile(dir / "victim"), "precious\n");
  EXPECT_EQ(dir.entries().size(), 6u);
}

TEST_F(AtomicFile, AWriteCutShortLeavesTheOldFilesByteForByte) {
  Scratch dir;
  const std::string oldA = "old contents of a\n";
  const std::string oldB = "old contents of b\n";
  writeFile(dir / "a.dat", oldA);
  writeFile(dir / "b.dat", oldB);
  const std::string big(64 * 1024, 'x');
  const std::string a = (dir / "a.dat").string();
  const std::string b = (dir / "b.dat").string();

  EXPECT_EQ(underFileSizeLimit(4096, [&] { return writeFileAtomically(a, big, nullptr); }), 1);
  EXPECT_EQ(readFile(a), oldA);
  // The second file is the one cut short: the first, already written, is not renamed.
  EXPECT_EQ(underFileSizeLimit(4096,
                               [&] {
                                 return writeFilesAtomically({{a, "small\n"}, {b, big}}, nullptr);
                               }),
            1);
  EXPECT_EQ(readFile(a), oldA);
  EXPECT_EQ(readFile(b), oldB);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.dat", "b.dat"}));
  // Under the limit the same writes go through.
  EXPECT_EQ(underFileSizeLimit(4096, [&] { return writeFileAtomically(a, "fits\n", nullptr); }), 0);
  EXPECT_EQ(readFile(a), "fits\n");
}

TEST_F(AtomicFile, AFailedSecondRenamePutsTheFirstFileBack) {
  struct Row {
    const char *what;
    bool firstExists;
    int failingRename;
    const char *said;
  };
  const Row rows[] = {
      {"first rename fails", true, 1, "no file was changed"},
      {"second rename fails", true, 2, "the files renamed before it were put back"},
      {"second fails, first was new", false, 2, "the files renamed before it were put back"},
  };
  for (const Row &row : rows) {
    Scratch dir;
    if (row.firstExists) writeFile(dir / "long.dat", "old table\n");
    writeFile(dir / "pred_fit.dat", "old fit\n");
    const std::vector<std::string> before = dir.entries();
    gRenameCalls = 0;
    gFailRenameCall = row.failingRename;
    std::string error;
    EXPECT_FALSE(writeFilesAtomically({{(dir / "long.dat").string(), "new table\n"},
                                       {(dir / "pred_fit.dat").string(), "new fit\n"}},
                                      &error))
        << row.what;
    gFailRenameCall = 0;
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << row.what << ": " << error;
    EXPECT_NE(error.find(row.said), std::string::npos) << row.what << ": " << error;
    if (row.firstExists) {
      EXPECT_EQ(readFile(dir / "long.dat"), "old table\n") << row.what;
    }
    EXPECT_EQ(readFile(dir / "pred_fit.dat"), "old fit\n") << row.what;
    EXPECT_EQ(dir.entries(), before) << row.what;  // no temporary, no backup, no new file
  }
}

TEST_F(AtomicFile, WritesSeveralFilesTogetherAndRefusesOneNamedTwice) {
  Scratch dir;
  writeFile(dir / "long.dat", "old table\n");
  std::string error;
  ASSERT_TRUE(writeFilesAtomically({{(dir / "long.dat").string(), "new table\n"},
                                    {(dir / "pred_fit.dat").string(), "new fit\n"}},
                                   &error))
      << error;
  EXPECT_EQ(readFile(dir / "long.dat"), "new table\n");
  EXPECT_EQ(readFile(dir / "pred_fit.dat"), "new fit\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"long.dat", "pred_fit.dat"}));

  // One directory named two ways is locked once (a second lock would wait for itself).
  ASSERT_TRUE(writeFilesAtomically({{(dir / "long.dat").string(), "third\n"},
                                    {(dir.path() / "." / "pred_fit.dat").string(), "third\n"}},
                                   &error))
      << error;
  EXPECT_EQ(readFile(dir / "pred_fit.dat"), "third\n");

  EXPECT_FALSE(writeFilesAtomically(
      {{(dir / "long.dat").string(), "1\n"}, {(dir.path() / "." / "long.dat").string(), "2\n"}},
      &error));
  EXPECT_NE(error.find("named twice"), std::string::npos) << error;
  EXPECT_EQ(readFile(dir / "long.dat"), "third\n");
}

}  // namespace
