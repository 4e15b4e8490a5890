// kova_fileio: files written through a private temporary and renamed over the target, links
// followed, streams written directly.
//
// The failures a program meets are made real: a file size limit (RLIMIT_FSIZE, in a child
// process) for a write that stops half way, and a rename or an fsync that fails, by this
// executable's own rename() and fsync() in front of the C library's (each fails the call
// chosen by a test, and otherwise does its work; rename also notes what it renamed).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
#include <thread>
#include <vector>

#include "atomic_file.h"
#include "kova_test_support.h"

namespace {

int gRenameCalls = 0;
int gFailRenameCall = 0;  // the call (counted from 1) that fails; 0: none
std::string gLastRenameFrom;
std::string gLastRenameTo;
bool gFailFsync = false;  // every fsync fails with EIO

}  // namespace

extern "C" int rename(const char *from, const char *to) noexcept {
  ++gRenameCalls;
  if (gFailRenameCall != 0 && gRenameCalls == gFailRenameCall) {
    errno = EXDEV;
    return -1;
  }
  gLastRenameFrom = from;
  gLastRenameTo = to;
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int fsync(int fd) {
  if (gFailFsync) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is closed when the function returns, so the text is in the file before the test's
// next step.
void writeFile(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every entry of a directory, by name, sorted.
std::vector<std::string> entriesOf(const fs::path &dir) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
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
    gFailFsync = false;
  }
  void TearDown() override {
    gFailRenameCall = 0;
    gFailFsync = false;
  }
};

// Runs `write` in a child limited to `limit` bytes per file (writes beyond fail with
// EFBIG); returns the child's exit status: 0 when `write` returned true.
template <typename Write>
int underFileSizeLimit(rlim_t limit, Write write) {
  // The limit is set in a child because it applies to the whole process, and a lowered hard limit
  // cannot be raised again without privilege. The child's memory is a copy, but its changes to
  // files are visible to the parent, which inspects them afterwards.
  const pid_t child = fork();
  if (child == 0) {
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error instead and the code under test gets to clean up.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    // _exit skips the exit handlers and the flushing of stdio buffers inherited from the parent,
    // which would otherwise print pending test output twice.
    _exit(write() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, which matches neither 0 nor 1, so a crash is not mistaken
  // for a write that returned false.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AtomicFile, WritesANewFileWithTheUmaskAndKeepsTheModeOfAnOldOne) {
  Scratch dir;
  // With a umask of 027, a file created with mode 0666 ends up as 0666 & ~027 = 0640, the
  // permissions expected below.
  const mode_t saved = umask(027);
  std::string error;
  const bool created = writeFileAtomically((dir / "new.dat").string(), "new\n", &error);
  // The umask belongs to the process, so it is restored before the first ASSERT, which could leave
  // the test early.
  umask(saved);
  ASSERT_TRUE(created) << error;
  EXPECT_EQ(readFile(dir / "new.dat"), "new\n");
  EXPECT_EQ(fs::status(dir / "new.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  writeFile(dir / "old.dat", "old\n");
  // Mode 0604 is set explicitly, since chmod ignores the umask. It is an unlikely creation mode,
  // so finding it afterwards shows that it was carried over from the old file.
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
  // The working directory is also process-wide. It is put back before any assertion can return,
  // and before the scratch directory is removed.
  fs::current_path(start);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(readFile(dir / "bare.dat"), "bare\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"bare.dat"});
}

// A socket bound at `path` (closed again: the socket file stays).
bool makeSocketFile(const fs::path &path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

TEST_F(AtomicFile, RefusesDirectoriesSocketsAndBlockDevicesAndLeavesThemAlone) {
  Scratch dir;
  fs::create_directory(dir / "a-directory");
  fs::create_directory_symlink(dir / "a-directory", dir / "link-to-directory");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  const bool haveSocket = makeSocketFile(dir / "a-socket");
  const bool haveBlock = mknod((dir / "a-block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
  struct Row {
    std::string target;
    const char *complaint;
  };
  std::vector<Row> rows = {
      {(dir / "a-directory").string(), "is a directory, not a file that can be written"},
      {(dir / "link-to-directory").string(), "is a directory, not a file that can be written"},
      {(dir / "a-directory").string() + "/", "names a directory, not a file"},
      {(dir / "loop-a").string(), "Too many levels of symbolic links"},
      {"", "no file name given"},
      {(dir / "missing-dir" / "x.dat").string(), "cannot create a temporary file in"},
  };
  if (haveSocket) {
    rows.push_back({(dir / "a-socket").string(), "is a socket, not a file that can be written"});
  } else {
    std::cout << "no socket could be bound here: the socket row is left out\n";
  }
  if (haveBlock) {
    rows.push_back({(dir / "a-block").string(), "is a block device, not a file that can be"});
  } else {
    std::cout << "mknod is not permitted here: the block device row is left out\n";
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
  EXPECT_TRUE(fs::is_empty(dir / "a-directory"));
  EXPECT_TRUE(!haveSocket || fs::is_socket(dir / "a-socket"));
  EXPECT_TRUE(!haveBlock || fs::is_block_file(dir / "a-block"));
}

TEST_F(AtomicFile, ASymbolicLinkIsFollowedItsFileReplacedAndTheLinkKept) {
  struct Row {
    const char *what;
    std::vector<std::pair<std::string, std::string>> links;  // name -> what it holds
    const char *target;  // the path written, in the scratch directory
    const char *file;    // the file that must get the contents
    bool fileExists;     // the file is there before
  };
  const Row rows[] = {
      {"an absolute link",
       {{"table.dat", "@/real/table.dat"}},
       "table.dat",
       "real/table.dat",
       true},
      {"a chain of relative links, one in another directory",
       {{"table.dat", "links/second"}, {"links/second", "../real/table.dat"}},
       "table.dat",
       "real/table.dat",
       true},
      {"a link through a linked directory",
       {{"table.dat", "linked-real/table.dat"}, {"linked-real", "real"}},
       "table.dat",
       "real/table.dat",
       true},
      {"a link to a file not there yet",
       {{"table.dat", "real/new.dat"}},
       "table.dat",
       "real/new.dat",
       false},
  };
  for (const Row &row : rows) {
    Scratch dir;
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "links");
    if (row.fileExists) {
      writeFile(dir / row.file, "old\n");
      chmod((dir / row.file).c_str(), 0640);
    }
    for (const auto &link : row.links) {
      const std::string to =
          link.second[0] == '@' ? dir.path().string() + link.second.substr(1) : link.second;
      fs::create_symlink(to, dir / link.first);
    }
    std::string error;
    ASSERT_TRUE(writeFileAtomically((dir / row.target).string(), "new\n", &error))
        << row.what << ": " << error;
    EXPECT_EQ(readFile(dir / row.file), "new\n") << row.what;
    EXPECT_EQ(readFile(dir / row.target), "new\n") << row.what;
    for (const auto &link : row.links) {
      EXPECT_TRUE(fs::is_symlink(dir / link.first)) << row.what << ": " << link.first;
    }
    // The temporary was made beside the file, not beside the link.
    EXPECT_EQ(fs::path(gLastRenameFrom).parent_path(), fs::path(gLastRenameTo).parent_path())
        << row.what;
    EXPECT_TRUE(fs::equivalent(fs::path(gLastRenameTo).parent_path(), dir / "real")) << row.what;
    if (row.fileExists) {
      EXPECT_EQ(fs::status(dir / row.file).permissions(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << row.what;
    }
    EXPECT_EQ(entriesOf(dir / "real"),
              (std::vector<std::string>{fs::path(row.file).filename().string()}))
        << row.what;  // no temporary left

    // The same through a set of files written together.
    ASSERT_TRUE(writeFilesAtomically(
        {{(dir / row.target).string(), "set\n"}, {(dir / "other.dat").string(), "other\n"}},
        &error))
        << row.what << ": " << error;
    EXPECT_EQ(readFile(dir / row.file), "set\n") << row.what;
    EXPECT_TRUE(fs::is_symlink(dir / row.target)) << row.what;
    EXPECT_EQ(entriesOf(dir / "real").size(), 1u) << row.what;
  }
}

TEST_F(AtomicFile, OneFileNamedThroughALinkAndDirectlyIsNamedTwice) {
  Scratch dir;
  writeFile(dir / "long.dat", "old\n");
  fs::create_symlink("long.dat", dir / "alias.dat");
  std::string error;
  EXPECT_FALSE(writeFilesAtomically(
      {{(dir / "long.dat").string(), "1\n"}, {(dir / "alias.dat").string(), "2\n"}}, &error));
  EXPECT_NE(error.find("named twice"), std::string::npos) << error;
  EXPECT_EQ(readFile(dir / "long.dat"), "old\n");
}

TEST_F(AtomicFile, StreamsAreWrittenDirectly) {
  Scratch dir;
  // /dev/null, and a link to it: written, nothing made anywhere.
  fs::create_symlink("/dev/null", dir / "quiet.svg");
  for (const std::string &target : {std::string("/dev/null"), (dir / "quiet.svg").string()}) {
    std::string error;
    EXPECT_TRUE(writeFileAtomically(target, "map\n", &error)) << target << ": " << error;
    EXPECT_TRUE(fs::is_character_file(target)) << target;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "quiet.svg"));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"quiet.svg"});

  // A FIFO read by a reader gets the contents; its reader sees them whole.
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big(200000, 'x');  // more than a pipe holds: the writer waits for reads
  std::string got;
  std::thread reader([&] { got = readFile(fifo); });
  // The reader's open may come after the writer's: the writer is refused until it is there.
  std::string error;
  bool written = false;
  for (int attempt = 0; attempt < 2000 && !written; ++attempt) {
    written = writeFileAtomically(fifo.string(), big, &error);
    if (!written) {
      ASSERT_NE(error.find("is a FIFO that no process is reading"), std::string::npos) << error;
      usleep(5000);
    }
  }
  if (!written) close(open(fifo.c_str(), O_WRONLY));  // lets the reader end
  reader.join();
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(got, big);
  EXPECT_TRUE(fs::is_fifo(fifo));

  // A FIFO no one reads is refused at once, not waited on.
  EXPECT_FALSE(writeFileAtomically(fifo.string(), "x\n", &error));
  EXPECT_EQ(error, "'" + fifo.string() + "' is a FIFO that no process is reading");
  EXPECT_FALSE(
      writeFilesAtomically({{(dir / "a.dat").string(), "a\n"}, {fifo.string(), "b\n"}}, &error));
  EXPECT_NE(error.find("no process is reading; no file was changed"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "a.dat"));

  // A device that refuses the bytes fails the write.
  EXPECT_FALSE(writeFileAtomically("/dev/full", "x\n", &error));
  EXPECT_EQ(error, "cannot write to '/dev/full': No space left on device");
}

TEST_F(AtomicFile, StandardOutputIsWrittenThroughStdout) {
  Scratch dir;
  // "-" and /dev/stdout on a pipe, after what the program printed before.
  for (const char *target : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
    const kovatest::ChildRun child = kovatest::runInChild([&] {
      std::fputs("report\n", stdout);  // still in stdio's buffer
      std::string error;
      if (!writeFileAtomically(target, "map\n", &error)) {
        std::fputs(error.c_str(), stdout);
        _exit(1);
      }
      std::fputs("end\n", stdout);
    });
    EXPECT_EQ(child.exitStatus, 0) << target;
    EXPECT_EQ(child.out, "report\nmap\nend\n") << target;
  }
  // /dev/stdout when the output is a regular file: written through it, not replaced.
  const std::string out = kovatest::captureStdout([] {
    std::fputs("report\n", stdout);
    EXPECT_TRUE(writeFileAtomically("/dev/stdout", "map\n", nullptr));
    std::fputs("end\n", stdout);
  });
  EXPECT_EQ(out, "report\nmap\nend\n");
  // A set with "-" among its files.
  const kovatest::ChildRun set = kovatest::runInChild([&] {
    if (!writeFilesAtomically({{(dir / "a.dat").string(), "a\n"}, {"-", "b\n"}}, nullptr)) {
      _exit(1);
    }
  });
  EXPECT_EQ(set.exitStatus, 0);
  EXPECT_EQ(set.out, "b\n");
  EXPECT_EQ(readFile(dir / "a.dat"), "a\n");
  // Standard output on a full device.
  const pid_t child = fork();
  if (child == 0) {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, 1);
    std::string error;
    const bool ok = writeFileAtomically("-", std::string(10000, 'x'), &error);
    _exit(!ok && error == "cannot write to standard output: No space left on device" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(AtomicFile, LinksPlantedAtFixedTemporaryNamesAreNeverFollowed) {
  Scratch dir;
  writeFile(dir / "victim", "precious\n");
  // These are predictable names for a temporary beside table.dat. Opening one of them without
  // exclusive creation would write through the link into the victim.
  for (const char *name : {"table.dat.tmp", ".table.dat.tmp", ".table.dat", "table.dat~"}) {
    fs::create_symlink(dir / "victim", dir / name);
  }
  std::string error;
  ASSERT_TRUE(writeFileAtomically((dir / "table.dat").string(), "table\n", &error)) << error;
  EXPECT_EQ(readFile(dir / "table.dat"), "table\n");
  EXPECT_EQ(readFile(dir / "victim"), "precious\n");
  // Six entries are the victim, the four links and table.dat, so the links are still there and no
  // temporary remains.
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
    bool firstIsLink;  // long.dat a link to real/long.dat
    int failingRename;
    const char *said;
  };
  const Row rows[] = {
      {"first rename fails", true, false, 1, "no file was changed"},
      {"second rename fails", true, false, 2, "the files renamed before it were put back"},
      {"second fails, first was new", false, false, 2, "the files renamed before it were put back"},
      {"second fails, first a link", true, true, 2, "the files renamed before it were put back"},
  };
  for (const Row &row : rows) {
    Scratch dir;
    fs::create_directory(dir / "real");
    if (row.firstIsLink) {
      writeFile(dir / "real" / "long.dat", "old table\n");
      fs::create_symlink("real/long.dat", dir / "long.dat");
    } else if (row.firstExists) {
      writeFile(dir / "long.dat", "old table\n");
    }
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
    if (row.firstIsLink) {
      EXPECT_TRUE(fs::is_symlink(dir / "long.dat")) << row.what;
      EXPECT_EQ(fs::read_symlink(dir / "long.dat"), "real/long.dat") << row.what;
      EXPECT_EQ(entriesOf(dir / "real"), std::vector<std::string>{"long.dat"}) << row.what;
    }
    EXPECT_EQ(readFile(dir / "pred_fit.dat"), "old fit\n") << row.what;
    EXPECT_EQ(dir.entries(), before) << row.what;  // no temporary, no backup, no new file
  }
}

TEST_F(AtomicFile, AFailedRenameOfOneFileLeavesItAndNoTemporary) {
  Scratch dir;
  writeFile(dir / "map.svg", "old map\n");
  gFailRenameCall = 1;
  std::string error;
  EXPECT_FALSE(writeFileAtomically((dir / "map.svg").string(), "new map\n", &error));
  EXPECT_NE(error.find("cannot rename '"), std::string::npos) << error;
  EXPECT_NE(error.find("Invalid cross-device link"), std::string::npos) << error;
  EXPECT_EQ(readFile(dir / "map.svg"), "old map\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"map.svg"});
}

TEST_F(AtomicFile, AFailedFlushToTheDiskFailsTheWrite) {
  Scratch dir;
  writeFile(dir / "long.dat", "old table\n");
  gFailFsync = true;
  std::string error;
  EXPECT_FALSE(writeFileAtomically((dir / "long.dat").string(), "new table\n", &error));
  EXPECT_EQ(error.find("cannot flush '" + (dir / ".long.dat.").string()), 0u) << error;
  EXPECT_NE(error.find("' for '" + (dir / "long.dat").string() + "': Input/output error"),
            std::string::npos)
      << error;
  EXPECT_FALSE(writeFilesAtomically({{(dir / "long.dat").string(), "new table\n"},
                                     {(dir / "pred_fit.dat").string(), "new fit\n"}},
                                    &error));
  EXPECT_EQ(error.find("cannot flush '"), 0u) << error;
  gFailFsync = false;
  EXPECT_EQ(readFile(dir / "long.dat"), "old table\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"long.dat"});
}

// Whether /proc/locks shows process `pid` waiting for a flock.
bool waitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, arrow, kind, advisory, mode;
    long owner = 0;
    if (words >> number >> arrow >> kind >> advisory >> mode >> owner && arrow == "->" &&
        kind == "FLOCK" && owner == pid) {
      return true;
    }
  }
  return false;
}

TEST_F(AtomicFile, ASetWaitsWhileAnotherWriterHoldsTheDirectoryLock) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no /proc/locks here";
  Scratch dir;
  writeFile(dir / "long.dat", "old table\n");
  writeFile(dir / "pred_fit.dat", "old fit\n");
  const int held = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(held);  // the lock stays the parent's (it belongs to the open description)
    const bool ok = writeFilesAtomically({{(dir / "long.dat").string(), "new table\n"},
                                          {(dir / "pred_fit.dat").string(), "new fit\n"}},
                                         nullptr);
    _exit(ok ? 0 : 1);
  }
  // The writer must come to wait for the lock (seen in /proc/locks), not finish past it.
  bool waiting = false;
  bool ended = false;
  int status = 0;
  for (int k = 0; k < 2000 && !waiting && !ended; ++k) {
    waiting = waitsForALock(child);
    ended = !waiting && waitpid(child, &status, WNOHANG) == child;
    if (!waiting && !ended) usleep(5000);
  }
  EXPECT_TRUE(waiting) << (ended ? "the writer finished while the lock was held" : "no wait seen");
  EXPECT_EQ(readFile(dir / "long.dat"), "old table\n");
  EXPECT_EQ(readFile(dir / "pred_fit.dat"), "old fit\n");
  close(held);  // releases the lock
  if (!ended) waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readFile(dir / "long.dat"), "new table\n");
  EXPECT_EQ(readFile(dir / "pred_fit.dat"), "new fit\n");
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
