// The programs run with a standard output they cannot write, with data files that are no
// tables (a device, a FIFO, a file far too large), and overflights with a SOURCE_DATE_EPOCH
// it cannot use or a map that would overwrite one of its inputs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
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
  int exitStatus;   // -1 when the program did not exit normally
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

const std::vector<std::string> kExample = {"2011", "11",   "15",    "2011", "11",
                                           "30",   "30.5", "-80.5", "780"};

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
    const std::string what =
        std::string(row.name) + " sink " + std::to_string(static_cast<int>(row.sink));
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

// overflights' --help, --version and serve --help, with their output lost: exit 1 and the
// one line the program gives when standard output cannot be written.
TEST(LostStandardOutput, OverflightsHelpAndVersionFailWhenTheirOutputIsLost) {
  const std::vector<std::vector<std::string>> calls = {
      {"--help"}, {"--version"}, {"serve", "--help"}};
  const struct {
    Sink sink;
    int code;  // errno of the failed write; 0: written
  } sinks[] = {{Sink::kFile, 0}, {Sink::kDevFull, ENOSPC}, {Sink::kClosed, EBADF}};
  for (const auto &args : calls) {
    for (const auto &sink : sinks) {
      const Outcome o = runWith(KOVA_OVERFLIGHTS_EXE, args, sink.sink);
      const std::string what = args.back() + (args.size() > 1 ? " (serve)" : "") + " sink " +
                               std::to_string(static_cast<int>(sink.sink));
      if (sink.code == 0) {
        EXPECT_EQ(o.exitStatus, 0) << what << ": " << o.err;
        EXPECT_EQ(o.err, "") << what;
        EXPECT_NE(o.out.find(args.back() == "--help" ? "Usage: overflights" : "overflights (KOVA)"),
                  std::string::npos)
            << what;
      } else {
        EXPECT_EQ(o.exitStatus, 1) << what;
        EXPECT_EQ(o.err, std::string("overflights: cannot write standard output: ") +
                             std::strerror(sink.code) + "\n")
            << what;
      }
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
      "--start", "2011-11-15", "--stop", "2011-11-16", "--lat",        "30.5",     "--lon",
      "-80.5",   "--radius",   "300",    "--data",     kData.string(), "--format", "ics"};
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
      EXPECT_NE(o.err.find("is not a whole number of seconds from 1970 to 9999"), std::string::npos)
          << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    } else {
      EXPECT_EQ(o.err, "") << row.value;
    }
  }
}

// Runs exe with args in cwd (NDCFILES naming ndcfiles, by default cwd) and standard output
// and error captured, killed by SIGALRM after `seconds`: a run that would hang ends with
// exit status -1.
// With fileSizeLimit, no file the program writes may grow beyond that many bytes (writes
// past it fail with EFBIG, as on a full disk).
Outcome runBounded(const fs::path &cwd, const std::string &exe,
                   const std::vector<std::string> &args, unsigned seconds,
                   const fs::path &ndcfiles = fs::path(), rlim_t fileSizeLimit = 0) {
  const fs::path outPath = scratchFile("bounded-stdout");
  const fs::path errPath = scratchFile("bounded-stderr");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(125);
    setenv("NDCFILES", (ndcfiles.empty() ? cwd : ndcfiles).c_str(), 1);
    unsetenv("SOURCE_DATE_EPOCH");
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(exe.c_str()));
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    if (fileSizeLimit > 0) {
      const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
      std::signal(SIGXFSZ, SIG_IGN);  // inherited through exec: the write fails instead
    }
    std::signal(SIGALRM, SIG_DFL);
    alarm(seconds);  // kept across exec: a program that hangs is ended by the signal
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath), readFile(errPath)};
  fs::remove(outPath);
  fs::remove(errPath);
  return o;
}

void writeFileText(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh directory holding a copy of the shipped data files.
fs::path dataCopy(const std::string &name) {
  const fs::path dir = scratchFile(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char *file : {"long.dat", "pred_fit.dat", "spa_model_params.dat", "leapsec.dat"}) {
    fs::copy_file(kData / file, dir / file);
  }
  return dir;
}

enum class Special { kDevZero, kFifo, kTooLarge };

// Replaces dir/file by a special file: a link to /dev/zero, a FIFO no one writes, or a
// sparse regular file of `tooLarge` bytes.
void makeSpecial(const fs::path &dir, const std::string &file, Special kind,
                 std::uintmax_t tooLarge) {
  fs::remove(dir / file);
  switch (kind) {
    case Special::kDevZero:
      fs::create_symlink("/dev/zero", dir / file);
      break;
    case Special::kFifo:
      ASSERT_EQ(mkfifo((dir / file).c_str(), 0600), 0) << std::strerror(errno);
      break;
    case Special::kTooLarge: {
      std::ofstream(dir / file).put('\n');
      fs::resize_file(dir / file, tooLarge);
      break;
    }
  }
}

// Every data file as /dev/zero, as a FIFO without a writer, and as a regular file larger
// than its reader takes: each program ends at once with the reader's own failure, never
// hangs, aborts or allocates without bound. A parameter file that is no table is the
// parameter file's opening warning and the run goes on with the defaults.
TEST(SpecialDataFiles, EachProgramEndsPromptlyWithTheReadersFailure) {
  const std::vector<std::string> finderArgs = {"2011", "11",   "15",    "2011", "11",
                                               "16",   "30.5", "-80.5", "300"};
  const std::string kLongRead = "when reading data line 1 of file, long.dat";
  const std::string kFitRead = "when reading file, pred_fit.dat";
  const std::string kParamsOpen =
      "WARNING: fopen failed.  Could not open the file \"spa_model_params.dat\"";
  const std::string kStartConversion = "Start date UTCA to TAI conversion failed";
  struct Row {
    const char *file;
    std::uintmax_t tooLarge;  // bytes of the too-large case: one more than the bound
    int status;               // exit status of every program
    std::string finderSays;   // on standard output of the finder and the band program
    std::string plannerSays;  // on overflights' standard output (text) or error
  };
  const Row rows[] = {
      {"long.dat", (std::uintmax_t{1} << 30) + 1, 1, kLongRead, kLongRead},
      {"pred_fit.dat", (std::uintmax_t{1} << 20) + 1, 1, kFitRead, kFitRead},
      {"spa_model_params.dat", (std::uintmax_t{1} << 20) + 1, 0, kParamsOpen, kParamsOpen},
      {"leapsec.dat", (std::uintmax_t{1} << 20) + 1, 1, kStartConversion,
       "no usable leap-second table"},
  };
  const struct {
    Special kind;
    const char *name;
  } kinds[] = {{Special::kDevZero, "/dev/zero"},
               {Special::kFifo, "FIFO"},
               {Special::kTooLarge, "too large"}};
  for (const Row &row : rows) {
    for (const auto &kind : kinds) {
      const fs::path dir = dataCopy("special");
      makeSpecial(dir, row.file, kind.kind, row.tooLarge);
      const std::string what = std::string(row.file) + " as " + kind.name;
      const std::vector<std::string> plannerArgs = {
          "--start", "2011-11-15", "--stop",   "2011-11-16", "--lat",  "30.5",
          "--lon",   "-80.5",      "--radius", "300",        "--data", dir.string()};
      const struct {
        const char *exe;
        std::vector<std::string> args;
        const std::string &says;
      } programs[] = {{KOVA_FINDER_EXE, finderArgs, row.finderSays},
                      {KOVA_BAND_EXE, finderArgs, row.finderSays},
                      {KOVA_OVERFLIGHTS_EXE, plannerArgs, row.plannerSays}};
      for (const auto &program : programs) {
        const Outcome o = runBounded(dir, program.exe, program.args, 20);
        const std::string who = what + ", " + fs::path(program.exe).filename().string();
        EXPECT_EQ(o.exitStatus, row.status) << who << "\n" << o.out << o.err;
        EXPECT_NE((o.out + o.err).find(program.says), std::string::npos) << who << "\n"
                                                                         << o.out << o.err;
      }
      fs::remove_all(dir);
    }
  }
}

// overflights refuses a --map that is one of the run's inputs, however it is named (a
// symbolic or hard link to it, another spelling of its path, the leap-second table NDCFILES
// names, the land outlines): exit 1, one line naming both, every file byte for byte as it
// was and nothing written. An input named as itself has no map's extension and is refused
// as bad usage before anything is read. A map beside them is written.
TEST(MapOverInput, OverflightsRefusesAMapThatIsOneOfItsInputs) {
  const fs::path dir = dataCopy("map-over-input");
  fs::copy_file(kData / "land-110m.rings", dir / "land-110m.rings");
  const fs::path leapDir = dir / "leap";
  fs::create_directories(leapDir);
  fs::copy_file(kData / "leapsec.dat", leapDir / "leapsec.dat");
  fs::create_symlink(dir / "long.dat", dir / "link-to-long.svg");
  fs::create_hard_link(dir / "pred_fit.dat", dir / "hard-link-to-fit.svg");
  fs::create_symlink("spa_model_params.dat", dir / "link-to-params.png");
  fs::create_symlink("leapsec.dat", leapDir / "link-to-leap.svg");
  fs::create_symlink("land-110m.rings", dir / "link-to-land.svg");
  const char *const kInputs[] = {"long.dat", "pred_fit.dat", "spa_model_params.dat",
                                 "leap/leapsec.dat", "land-110m.rings"};
  std::vector<std::string> before;
  for (const char *input : kInputs) before.push_back(readFile(dir / input));

  const struct {
    std::string map;    // as given to --map, relative to the data directory
    const char *input;  // the input it is, or nullptr: the map is written
  } rows[] = {
      {"link-to-long.svg", "long.dat"},         {"./link-to-long.svg", "long.dat"},
      {"hard-link-to-fit.svg", "pred_fit.dat"}, {"link-to-params.png", "spa_model_params.dat"},
      {"leap/link-to-leap.svg", "leapsec.dat"}, {"leap/../leap/link-to-leap.svg", "leapsec.dat"},
      {"link-to-land.svg", "land-110m.rings"},  {"map.svg", nullptr},
  };
  // Named as themselves, the inputs are not map names at all.
  for (const char *input : kInputs) {
    const Outcome o =
        runBounded(dir, KOVA_OVERFLIGHTS_EXE,
                   {"--start", "2011-11-15", "--stop", "2011-11-16", "--lat", "30.5", "--lon",
                    "-80.5", "--radius", "300", "--data", ".", "--map", input},
                   60, leapDir);
    EXPECT_EQ(o.exitStatus, 2) << input << ": " << o.err;
    EXPECT_EQ(o.out, "") << input;
    EXPECT_NE(o.err.find("is not a map file name the program can write"), std::string::npos)
        << o.err;
  }
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(readFile(dir / kInputs[k]), before[k]) << kInputs[k] << " changed";
  }
  // A region's heat map is refused the same way.
  const Outcome region =
      runBounded(dir, KOVA_OVERFLIGHTS_EXE,
                 {"--start", "2011-11-15", "--stop", "2011-11-16", "--region", "20,-90,40,-70",
                  "--cell", "5", "--radius", "100", "--data", ".", "--map", "link-to-long.svg"},
                 60, leapDir);
  EXPECT_EQ(region.exitStatus, 1) << region.err;
  EXPECT_NE(region.err.find("': it is the input file '"), std::string::npos) << region.err;
  EXPECT_EQ(readFile(dir / "long.dat"), before[0]);

  for (const auto &row : rows) {
    const Outcome o =
        runBounded(dir, KOVA_OVERFLIGHTS_EXE,
                   {"--start", "2011-11-15", "--stop", "2011-11-16", "--lat", "30.5", "--lon",
                    "-80.5", "--radius", "300", "--data", ".", "--format", "csv", "--map", row.map},
                   60, leapDir);
    if (row.input == nullptr) {
      EXPECT_EQ(o.exitStatus, 0) << row.map << ": " << o.err;
      EXPECT_EQ(readFile(dir / row.map).rfind("<?xml", 0), 0u) << row.map;
      continue;
    }
    EXPECT_EQ(o.exitStatus, 1) << row.map;
    EXPECT_EQ(o.out, "") << row.map;
    EXPECT_EQ(o.err.rfind("overflights: cannot write the map '", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("': it is the input file '"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(std::string(row.input) + "'; name another file\n"), std::string::npos)
        << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(readFile(dir / kInputs[k]), before[k]) << row.map << " changed " << kInputs[k];
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-long.svg"));
  }
  fs::remove_all(dir);
}

// A map that cannot be written whole (a write cut short, as on a full disk) leaves the old
// map byte for byte and no temporary beside it; the run fails with the write's message and
// prints nothing on standard output.
TEST(MapOverInput, AMapThatCannotBeWrittenLeavesTheOldMap) {
  const fs::path dir = dataCopy("map-cut-short");
  const std::string oldMap = "<svg>an old map</svg>\n";
  writeFileText(dir / "map.svg", oldMap);
  const Outcome o =
      runBounded(dir, KOVA_OVERFLIGHTS_EXE,
                 {"--start", "2011-11-15", "--stop", "2011-11-16", "--lat", "30.5", "--lon",
                  "-80.5", "--radius", "300", "--data", ".", "--map", "map.svg"},
                 60, fs::path(), 4096);
  EXPECT_EQ(o.exitStatus, 1) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("overflights: cannot write the map '" + (dir / "map.svg").string() + "': "),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find(std::strerror(EFBIG)), std::string::npos) << o.err;
  EXPECT_EQ(readFile(dir / "map.svg"), oldMap);
  std::vector<std::string> left;
  for (const auto &entry : fs::directory_iterator(dir)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"leapsec.dat", "long.dat", "map.svg", "pred_fit.dat",
                                            "spa_model_params.dat"}));
  fs::remove_all(dir);
}

// Where --map may point: a link (followed, its file replaced, the link kept), /dev/null, a
// FIFO with a reader, "-" and /dev/stdout (standard output, here a regular file: the map
// before the report, the file not replaced), and what is refused: a FIFO no one reads, a
// directory, a socket.
TEST(MapTargets, TheMapFollowsLinksAndGoesToStreamsAsTheyAre) {
  const fs::path dir = dataCopy("map-targets");
  for (const char *land : {"land-110m.rings", "land-50m.rings"}) {
    fs::copy_file(kData / land, dir / land);
  }
  const std::vector<std::string> run = {"--start", "2011-11-15", "--stop",   "2011-11-16", "--lat",
                                        "30.5",    "--lon",      "-80.5",    "--radius",   "300",
                                        "--data",  ".",          "--format", "csv"};
  const Outcome plain = runBounded(dir, KOVA_OVERFLIGHTS_EXE, run, 60);
  ASSERT_EQ(plain.exitStatus, 0) << plain.err;
  std::vector<std::string> withMap = run;
  withMap.insert(withMap.end(), {"--map", "map.svg"});
  ASSERT_EQ(runBounded(dir, KOVA_OVERFLIGHTS_EXE, withMap, 60).exitStatus, 0);
  const std::string map = readFile(dir / "map.svg");
  ASSERT_EQ(map.rfind("<?xml", 0), 0u);
  fs::remove(dir / "map.svg");

  fs::create_directories(dir / "maps");
  fs::create_symlink("maps/current.svg", dir / "link.svg");
  fs::create_symlink("/dev/null", dir / "null.svg");
  ASSERT_EQ(mkfifo((dir / "fifo.svg").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "unread.svg").c_str(), 0600), 0);
  fs::create_directory(dir / "directory.svg");
  const struct {
    std::string map;
    int status;
    std::string out;        // standard output
    std::string complaint;  // on standard error, after "overflights: cannot write the map"
  } rows[] = {
      {"link.svg", 0, plain.out, ""},
      {"/dev/null", 0, plain.out, ""},
      {"null.svg", 0, plain.out, ""},
      {"fifo.svg", 0, plain.out, ""},
      {"-", 0, map + plain.out, ""},
      {"/dev/stdout", 0, map + plain.out, ""},
      {"unread.svg", 1, "", "is a FIFO that no process is reading"},
      {"directory.svg", 1, "", "is a directory, not a file that can be written"},
  };
  for (const auto &row : rows) {
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--map", row.map});
    pid_t reader = -1;
    int heldOpen = -1;
    const fs::path got = dir / "from-fifo";
    if (row.map == "fifo.svg") {
      reader = fork();
      if (reader == 0) {
        alarm(60);
        std::ifstream in(dir / "fifo.svg", std::ios::binary);
        std::ofstream(got, std::ios::binary) << in.rdbuf();
        _exit(0);
      }
      // Once the reader is there (a writer's open succeeds), a writer end is held open
      // until the run is over, so that the reader sees the end only after the map.
      for (int k = 0; k < 2000 && heldOpen < 0; ++k) {
        heldOpen = open((dir / "fifo.svg").c_str(), O_WRONLY | O_NONBLOCK);
        if (heldOpen < 0) usleep(5000);
      }
      ASSERT_GE(heldOpen, 0);
    }
    const Outcome o = runBounded(dir, KOVA_OVERFLIGHTS_EXE, args, 60);
    if (reader > 0) {
      close(heldOpen);
      waitpid(reader, nullptr, 0);
    }
    EXPECT_EQ(o.exitStatus, row.status) << row.map << ": " << o.err;
    EXPECT_EQ(o.out, row.out) << row.map;
    if (row.status != 0) {
      EXPECT_NE(o.err.find("overflights: cannot write the map '"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find(row.complaint), std::string::npos) << row.map << ": " << o.err;
    } else {
      EXPECT_EQ(o.err, "") << row.map;
    }
    if (row.map == "fifo.svg") {
      EXPECT_EQ(readFile(got), map);
    }
  }
  EXPECT_TRUE(fs::is_symlink(dir / "link.svg"));
  EXPECT_EQ(readFile(dir / "maps/current.svg"), map);
  EXPECT_TRUE(fs::is_symlink(dir / "null.svg"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.svg"));
  EXPECT_TRUE(fs::is_directory(dir / "directory.svg"));
  EXPECT_FALSE(fs::exists(dir / "-"));
  fs::remove_all(dir);
}

// The land outlines of the map as /dev/zero and as a FIFO: refused at once, the map drawn
// without land, and the run a success that says so once on standard error.
TEST(SpecialDataFiles, LandOutlinesThatAreNoFilesLeaveTheMapWithoutLand) {
  const fs::path dir = dataCopy("special-land");
  makeSpecial(dir, "land-110m.rings", Special::kDevZero, 0);
  makeSpecial(dir, "land-50m.rings", Special::kFifo, 0);
  const Outcome o =
      runBounded(dir, KOVA_OVERFLIGHTS_EXE,
                 {"--start", "2011-11-15", "--stop", "2011-11-16", "--lat", "30.5", "--lon",
                  "-80.5", "--radius", "300", "--data", ".", "--format", "csv", "--map", "map.svg"},
                 20);
  EXPECT_EQ(o.exitStatus, 0) << o.err;
  const std::string at = (dir / ".").string();
  EXPECT_EQ(o.err, "overflights: land outlines: cannot read '" + at +
                       "/land-110m.rings': not a regular file; cannot read '" + at +
                       "/land-50m.rings': not a regular file; maps are drawn without land\n");
  EXPECT_EQ(readFile(dir / "map.svg").rfind("<?xml", 0), 0u);
  fs::remove_all(dir);
}

// A sites file that is /dev/zero or a FIFO without a writer is refused at once as bad
// input, never waited on.
TEST(SpecialDataFiles, ASitesFileThatIsNoFileIsRefusedAtOnce) {
  const fs::path dir = dataCopy("special-sites");
  makeSpecial(dir, "zero.csv", Special::kDevZero, 0);
  makeSpecial(dir, "fifo.csv", Special::kFifo, 0);
  for (const char *file : {"zero.csv", "fifo.csv"}) {
    const Outcome o = runBounded(dir, KOVA_OVERFLIGHTS_EXE,
                                 {"--start", "2011-11-15", "--stop", "2011-11-16", "--sites", file,
                                  "--radius", "300", "--data", "."},
                                 20);
    EXPECT_EQ(o.exitStatus, 2) << file << ": " << o.err;
    EXPECT_EQ(o.err, std::string("overflights: --sites ") + file + ": is not a regular file\n");
    EXPECT_EQ(o.out, "");
  }
  fs::remove_all(dir);
}

}  // namespace
