// The programs run with a standard output they cannot write, and overflights with a
// SOURCE_DATE_EPOCH it cannot use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = KOVA_DATA_BUILD_DIR;

enum class Sink { kFile, kDevFull, kClosed, kBrokenPipe };

struct Outcome {
  int exitStatus;  // -1 when the program did not exit normally
  std::string out;  // what reached the file (Sink::kFile only)
  std::string err;
};

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path scratchFile(const std::string &name) {
  return fs::temp_directory_path() / ("kova-edges-" + std::to_string(getpid()) + "-" + name);
}

// Runs exe with args in the build's data directory (NDCFILES naming it), standard output
// going to `sink`, and SOURCE_DATE_EPOCH set to *epoch when epoch is not null.
Outcome runWith(const std::string &exe, const std::vector<std::string> &args, Sink sink,
                const char *epoch = nullptr) {
  const fs::path outPath = scratchFile("stdout");
  const fs::path errPath = scratchFile("stderr");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(kData.c_str()) != 0) _exit(125);
    setenv("NDCFILES", kData.c_str(), 1);
    unsetenv("SOURCE_DATE_EPOCH");
    if (epoch != nullptr) setenv("SOURCE_DATE_EPOCH", epoch, 1);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    close(err);
    switch (sink) {
      case Sink::kFile: {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        close(out);
        break;
      }
      case Sink::kDevFull: {
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, 1);
        close(full);
        break;
      }
      case Sink::kClosed:
        close(1);
        break;
      case Sink::kBrokenPipe: {
        int ends[2];
        if (pipe(ends) != 0) _exit(125);
        close(ends[0]);  // no reader: every write fails with EPIPE
        dup2(ends[1], 1);
        close(ends[1]);
        std::signal(SIGPIPE, SIG_IGN);  // inherited through exec
        break;
      }
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(exe.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            sink == Sink::kFile ? readFile(outPath) : std::string(), readFile(errPath)};
  fs::remove(outPath);
  fs::remove(errPath);
  return o;
}

const std::vector<std::string> kExample = {"2011", "11", "15", "2011", "11", "30",
                                           "30.5", "-80.5", "780"};

TEST(LostStandardOutput, BothProgramsFailWithOneLineWhenTheReportCannotBeWritten) {
  struct Row {
    const char *exe;
    const char *name;
    Sink sink;
    int code;  // errno of the failed write; 0: the report is written
  };
  const Row rows[] = {
      {KOVA_FINDER_EXE, "locatePasses", Sink::kFile, 0},
      {KOVA_FINDER_EXE, "locatePasses", Sink::kDevFull, ENOSPC},
      {KOVA_FINDER_EXE, "locatePasses", Sink::kClosed, EBADF},
      {KOVA_FINDER_EXE, "locatePasses", Sink::kBrokenPipe, EPIPE},
      {KOVA_BAND_EXE, "locateBandPasses", Sink::kFile, 0},
      {KOVA_BAND_EXE, "locateBandPasses", Sink::kDevFull, ENOSPC},
      {KOVA_BAND_EXE, "locateBandPasses", Sink::kClosed, EBADF},
      {KOVA_BAND_EXE, "locateBandPasses", Sink::kBrokenPipe, EPIPE},
  };
  for (const Row &row : rows) {
    const Outcome o = runWith(row.exe, kExample, row.sink);
    const std::string what = std::string(row.name) + " sink " +
                             std::to_string(static_cast<int>(row.sink));
    if (row.code == 0) {
      EXPECT_EQ(o.exitStatus, 0) << what << ": " << o.err;
      EXPECT_EQ(o.err, "") << what;
      EXPECT_GT(o.out.size(), 4096u) << what;  // more than one buffer of report lines
    } else {
      EXPECT_EQ(o.exitStatus, 1) << what;
      EXPECT_EQ(o.err, std::string(row.name) + ": cannot write the report to standard output: " +
                           std::strerror(row.code) + "\n")
          << what;
    }
  }
}

std::string utcStamp(std::time_t t) {
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

TEST(SourceDateEpoch, AValueOutsideTheYears1970To9999IsIgnoredWithAWarning) {
  const std::vector<std::string> query = {
      "--start", "2011-11-15", "--stop", "2011-11-16", "--lat", "30.5", "--lon", "-80.5",
      "--radius", "300", "--data", kData.string(), "--format", "ics"};
  struct Row {
    const char *value;
    const char *dtstamp;  // nullptr: the time of the run
    bool warned;
  };
  const Row rows[] = {
      {"1700000000", "20231114T221320Z", false},
      {"0", "19700101T000000Z", false},
      {"253402300799", "99991231T235959Z", false},
      {"", nullptr, false},
      {"253402300800", nullptr, true},
      {"99999999999999", nullptr, true},
      {"99999999999999999999999", nullptr, true},
      {"-1", nullptr, true},
      {"1.5", nullptr, true},
      {" 1700000000", nullptr, true},
      {"1700000000x", nullptr, true},
      {"now", nullptr, true},
  };
  for (const Row &row : rows) {
    const std::string before = utcStamp(std::time(nullptr));
    const Outcome o = runWith(KOVA_OVERFLIGHTS_EXE, query, Sink::kFile, row.value);
    const std::string after = utcStamp(std::time(nullptr));
    ASSERT_EQ(o.exitStatus, 0) << row.value << ": " << o.err;
    const std::size_t at = o.out.find("DTSTAMP:");
    ASSERT_NE(at, std::string::npos) << row.value;
    const std::string stamp = o.out.substr(at + 8, 16);
    if (row.dtstamp != nullptr) {
      EXPECT_EQ(stamp, row.dtstamp) << row.value;
    } else {
      EXPECT_LE(before, stamp) << row.value;
      EXPECT_LE(stamp, after) << row.value;
    }
    const std::string warning = std::string("overflights: warning: SOURCE_DATE_EPOCH='") +
                                std::string(row.value).substr(0, 40);
    if (row.warned) {
      EXPECT_EQ(o.err.find(warning), 0u) << row.value << ": " << o.err;
      EXPECT_NE(o.err.find("is not a whole number of seconds from 1970 to 9999"),
                std::string::npos)
          << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    } else {
      EXPECT_EQ(o.err, "") << row.value;
    }
  }
}

}  // namespace
