// leapsecFromList against hostile or broken surroundings: implausible lists with a valid
// hash, special files as its inputs and output, links planted beside the output, many runs
// writing one table at once, a write cut short, and the shipped table found beside a
// moved program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "leapsecFromList_sha1.h"
#include "tool_test_support.h"

namespace {

using namespace tooltest;

const std::string kTool = KOVA_LEAPSEC_TOOL;
// Serves as the base table given with -b, and as the exact text expected when the tool works from
// kFixtureList.
const std::string kShipped = std::string(KOVA_SOURCE_DIR) + "/data/leapsec.dat";
const std::string kFixtureList = std::string(KOVA_FIXTURE_DIR) + "/leap-seconds-2017.list";

// The NTP second from which an offset holds, and that offset in seconds. Both are 64 bits wide so
// that implausible values such as 999999999907200 fit.
struct Entry {
  int64_t ntp;
  int64_t taiMinusUtc;
};

// NTP seconds of a date's midnight (proleptic Gregorian, days counted in 64 bits).
int64_t ntpOf(int64_t y, int m, int d) {
  // Counts years from 1 March: January and February belong to the year before, and a leap day
  // comes last in its year.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for negative years too, where plain division would round towards zero; yoe then
  // stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the year that starts in March, with March as month 0: 6 July gives (153 * 4 + 2) /
  // 5 + 5 = 127.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Days since 1970-01-01, at 146097 days per 400 years. For 1972-01-01, era 4, yoe 371, doy 306
  // and doe 135810 give 730.
  const int64_t unixDays = era * 146097 + doe - 719468;
  // NTP seconds begin at 1900-01-01, which is 25567 days before 1970. For 1972-01-01 the result is
  // (730 + 25567) * 86400 = 2272060800.
  return (unixDays + 25567) * 86400;
}

// Reads the entries back from the fixture list. Lines starting with # are skipped, and whatever
// follows the two numbers on a line is ignored.
std::vector<Entry> fixtureEntries() {
  std::vector<Entry> entries;
  std::istringstream in(readFile(kFixtureList));
  std::string line;
  while (std::getline(in, line)) {
    long long ntp = 0;
    long long dtai = 0;
    if (!line.empty() && line[0] != '#' &&
        std::sscanf(line.c_str(), "%lld %lld", &ntp, &dtai) == 2) {
      entries.push_back({ntp, dtai});
    }
  }
  return entries;
}

// A list with a correct hash line; its entries begin on line 5.
std::string hashedList(const std::vector<Entry> &entries) {
  // Both dates are fixed, so the text and its hash depend on the entries alone.
  const std::string update = std::to_string(ntpOf(2026, 7, 6));
  const std::string expiry = std::to_string(ntpOf(2100, 6, 28));
  std::string text = "#\tleap seconds\n#$\t" + update + "\n#@\t" + expiry + "\n#\n";
  // The hash covers digits joined without separators: update, expiry, then the two numbers of each
  // entry in list order. This string must grow in step with text.
  std::string hashed = update + expiry;
  for (const Entry &e : entries) {
    text += std::to_string(e.ntp) + "\t" + std::to_string(e.taiMinusUtc) + "\n";
    hashed += std::to_string(e.ntp) + std::to_string(e.taiMinusUtc);
  }
  const std::array<uint32_t, 5> h = leapsec_list::sha1(hashed);
  // Five words of 8 hex digits and four spaces make 44 characters, 45 with the terminator. The
  // %08x keeps leading zeros.
  char words[48];
  std::snprintf(words, sizeof words, "%08x %08x %08x %08x %08x", h[0], h[1], h[2], h[3], h[4]);
  return text + "#h\t" + words + "\n";
}

std::vector<Entry> withLast(Entry extra) {
  std::vector<Entry> e = fixtureEntries();
  e.push_back(extra);
  return e;
}

TEST(LeapsecFromListPlausibility, HashValidButImplausibleListsAreRefusedNamingTheEntry) {
  const std::vector<Entry> fixture = fixtureEntries();
  ASSERT_EQ(fixture.size(), 28u);
  const std::string lastLine = "line " + std::to_string(5 + 28);  // the entry appended
  std::vector<Entry> firstEleven = fixture;
  firstEleven[0].taiMinusUtc = 11;
  std::vector<Entry> from1900 = fixture;
  from1900.insert(from1900.begin(), Entry{0, 10});
  struct Row {
    const char *what;
    std::vector<Entry> entries;
    int exitStatus;
    std::string complaint;
  };
  const Row rows[] = {
      {"NTP 999999999907200", withLast({999999999907200, 38}), 1,
       lastLine + ": the entry dated 31690638-07-04 (NTP 999999999907200) lies outside "
                  "1972-01-01 .. 2200-12-31"},
      {"the year 4637", withLast({ntpOf(4637, 1, 1), 38}), 1,
       lastLine + ": the entry dated 4637-01-01"},
      {"the year 2201", withLast({ntpOf(2201, 1, 1), 38}), 1,
       lastLine + ": the entry dated 2201-01-01"},
      {"the year 2200", withLast({ntpOf(2200, 12, 31), 38}), 0, "TAI-UTC=  38.0"},
      {"TAI-UTC of 999999999999999 s", withLast({ntpOf(2027, 1, 1), 999999999999999}), 1,
       lastLine + ": TAI-UTC goes from 37 s to 999999999999999 s on 2027-01-01"},
      {"TAI-UTC going back 2 s", withLast({ntpOf(2027, 1, 1), 35}), 1,
       lastLine + ": TAI-UTC goes from 37 s to 35 s"},
      {"TAI-UTC unchanged", withLast({ntpOf(2027, 1, 1), 37}), 1,
       lastLine + ": TAI-UTC goes from 37 s to 37 s"},
      {"a negative leap second", withLast({ntpOf(2027, 1, 1), 36}), 0,
       " 2027 JAN  1 =JD 2461406.5  TAI-UTC=  36.0"},
      {"an entry in 1900", from1900, 1, "line 5: the entry dated 1900-01-01 (NTP 0) lies outside"},
      {"a first TAI-UTC of 11 s", firstEleven, 1,
       "line 5: the first entry (1972-01-01) has TAI-UTC 11 s; a list begins with 10 s"},
  };
  for (const Row &row : rows) {
    Scratch dir;
    writeFile(dir / "test.list", hashedList(row.entries));
    writeFile(dir / "leapsec.dat", "the table as it was\n");
    const ToolResult run =
        runShell(dir, commandLine(kTool, {"-b", kShipped, "-o", (dir / "leapsec.dat").string(),
                                          (dir / "test.list").string()}));
    EXPECT_EQ(run.exitStatus, row.exitStatus) << row.what << ": " << run.err;
    EXPECT_EQ(run.err.find("hash line says"), std::string::npos) << row.what << ": " << run.err;
    if (row.exitStatus != 0) {
      EXPECT_NE(run.err.find("refused " + (dir / "test.list").string() + ", " + row.complaint),
                std::string::npos)
          << row.what << ": " << run.err;
      EXPECT_EQ(readFile(dir / "leapsec.dat"), "the table as it was\n") << row.what;
    } else {
      // The row's complaint is then a piece of the table written.
      EXPECT_NE(readFile(dir / "leapsec.dat").find(row.complaint), std::string::npos) << row.what;
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"leapsec.dat", "test.list"})) << row.what;
  }
}

TEST(LeapsecFromListFiles, SpecialFilesAsTheListOrTheBaseAreRefusedWithoutWaiting) {
  Scratch dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "directory");
  writeFile(dir / "huge.list", std::string(2 << 20, '#') + "\n2272060800\t10\n");
  struct Row {
    std::string list;
    std::string base;
    std::string complaint;
  };
  const Row rows[] = {
      {"/dev/zero", kShipped, "cannot read the leap-second list /dev/zero: not a regular file"},
      {(dir / "fifo").string(), kShipped,
       "list " + (dir / "fifo").string() + ": not a regular file"},
      {(dir / "directory").string(), kShipped, ": not a regular file"},
      {(dir / "huge.list").string(), kShipped, ": larger than 1 MiB"},
      {kFixtureList, "/dev/zero", "cannot read the base table /dev/zero: not a regular file"},
      {kFixtureList, (dir / "fifo").string(),
       "base table " + (dir / "fifo").string() + ": not a regular file"},
  };
  for (const Row &row : rows) {
    const ToolResult run = runShell(dir, commandLine(kTool, {"-b", row.base, row.list}), 20);
    EXPECT_EQ(run.exitStatus, 1) << row.list << " " << row.base << ": " << run.err;
    EXPECT_NE(run.err.find(row.complaint), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(LeapsecFromListFiles, OutputTargetsThatAreLinksOrSpecialFiles) {
  Scratch dir;
  const std::string table = readFile(kShipped);
  writeFile(dir / "victim", "precious\n");
  fs::create_directory(dir / "real");
  writeFile(dir / "real" / "leapsec.dat", "old table\n");
  // A link planted at the temporary name the tool once used; links as the target, one to a
  // file, one to the process's standard output (what /dev/stdout is).
  fs::create_symlink(dir / "victim", dir / "planted.dat.tmp");
  fs::create_symlink("real/leapsec.dat", dir / "link.dat");
  fs::create_symlink("/proc/self/fd/1", dir / "stdout-link.dat");
  ASSERT_EQ(mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "read-fifo.dat").c_str(), 0600), 0);
  fs::create_directory(dir / "directory.dat");
  const bool haveDevice = mknod((dir / "device.dat").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  struct Row {
    std::string target;
    std::string prefix;  // shell commands before the run
    int exitStatus;
    std::string out;        // what standard output gets
    std::string written;    // the file that holds the table afterwards ("": none)
    std::string complaint;  // after "cannot write the table: 'TARGET' "
  };
  // The reader's end is opened by the shell itself (read-write, which does not wait for a
  // writer) before the tool starts, so that the tool finds it there; the reader takes the
  // table's bytes and ends.
  const std::string readFifo = "exec 3<>" + quoted((dir / "read-fifo.dat").string()) +
                               "; head -c " + std::to_string(table.size()) + " <&3 >" +
                               quoted((dir / "from-fifo").string()) + " & exec 3<&-; ";
  std::vector<Row> rows = {
      {"planted.dat", "", 0, "", "planted.dat", ""},
      {"link.dat", "", 0, "", "real/leapsec.dat", ""},
      {"-", "", 0, table, "", ""},
      {"stdout-link.dat", "", 0, table, "", ""},
      {"/dev/null", "", 0, "", "", ""},
      {"read-fifo.dat", readFifo, 0, "", "from-fifo", ""},
      {"fifo.dat", "", 1, "", "", "is a FIFO that no process is reading"},
      {"directory.dat", "", 1, "", "", "is a directory, not a file that can be written"},
  };
  if (haveDevice) {
    rows.push_back({"device.dat", "", 0, "", "", ""});
  } else {
    std::cout << "mknod is not permitted here: the device row is left out\n";
  }
  for (const Row &row : rows) {
    const std::string target =
        row.target[0] == '/' || row.target == "-" ? row.target : (dir / row.target).string();
    const ToolResult run =
        runShell(dir,
                 row.prefix + commandLine(kTool, {"-b", kShipped, "-o", target, kFixtureList}) +
                     "; status=$?; wait; exit $status",
                 20);
    EXPECT_EQ(run.exitStatus, row.exitStatus) << row.target << ": " << run.err;
    EXPECT_EQ(run.out, row.out) << row.target;
    if (!row.written.empty()) {
      EXPECT_EQ(readFile(dir / row.written), table) << row.target;
    }
    if (row.exitStatus != 0) {
      EXPECT_NE(run.err.find("leapsecFromList: cannot write the table: '" + target + "' " +
                             row.complaint),
                std::string::npos)
          << run.err;
    }
  }
  EXPECT_EQ(readFile(dir / "victim"), "precious\n");
  EXPECT_TRUE(fs::is_symlink(dir / "planted.dat.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "stdout-link.dat"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.dat"));
  EXPECT_TRUE(fs::is_fifo(dir / "read-fifo.dat"));
  EXPECT_TRUE(fs::is_directory(dir / "directory.dat"));
  EXPECT_TRUE(!haveDevice || fs::is_character_file(dir / "device.dat"));
  EXPECT_EQ(fs::directory_entry(dir / "real" / "leapsec.dat").is_regular_file(), true);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
  // No temporary left behind.
  std::vector<std::string> expected = {
      "directory.dat",   "fifo.dat",      "from-fifo", "link.dat",        "planted.dat",
      "planted.dat.tmp", "read-fifo.dat", "real",      "stdout-link.dat", "victim"};
  if (haveDevice) expected.insert(expected.begin(), "device.dat");
  EXPECT_EQ(dir.entries(), expected);
}

// An output that is the list or the base itself, however named: bad usage, nothing read or
// written.
TEST(LeapsecFromListFiles, AnOutputThatIsTheListOrTheBaseIsRefused) {
  Scratch dir;
  writeFile(dir / "my.list", readFile(kFixtureList));
  writeFile(dir / "base.dat", readFile(kShipped));
  fs::create_symlink("my.list", dir / "list-link");
  fs::create_hard_link(dir / "base.dat", dir / "base-hard-link");
  const std::string list = (dir / "my.list").string();
  const std::string base = (dir / "base.dat").string();
  const struct {
    std::string output;    // -o, or "" for none
    std::string redirect;  // of standard output
    std::string says;
  } rows[] = {
      {list, "", "the output '" + list + "' is the leap-second list '" + list + "' itself"},
      {(dir / "." / "my.list").string(), "",
       "the output '" + (dir / "." / "my.list").string() + "' is the leap-second list '" + list +
           "' itself"},
      {(dir / "list-link").string(), "",
       "the output '" + (dir / "list-link").string() + "' is the leap-second list '" + list +
           "' itself"},
      {base, "", "the output '" + base + "' is the base table '" + base + "' itself"},
      {(dir / "base-hard-link").string(), "",
       "the output '" + (dir / "base-hard-link").string() + "' is the base table '" + base +
           "' itself"},
      {"-", " >>" + quoted(list), "standard output is the leap-second list '" + list + "' itself"},
      {"", " >>" + quoted(base), "standard output is the base table '" + base + "' itself"},
      {"/dev/stdout", " >>" + quoted(list),
       "the output '/dev/stdout' is the leap-second list '" + list + "' itself"},
  };
  for (const auto &row : rows) {
    std::vector<std::string> args = {"-b", base};
    if (!row.output.empty()) args.insert(args.end(), {"-o", row.output});
    args.push_back(list);
    const ToolResult run = runShell(dir, commandLine(kTool, args) + row.redirect, 20);
    EXPECT_EQ(run.exitStatus, 2) << row.output << row.redirect << ": " << run.err;
    EXPECT_EQ(run.err, "leapsecFromList: " + row.says +
                           "; write the table to another file\n"
                           "Try 'leapsecFromList --help' for more information.\n")
        << row.output << row.redirect;
    EXPECT_EQ(readFile(dir / "my.list"), readFile(kFixtureList));
    EXPECT_EQ(readFile(dir / "base.dat"), readFile(kShipped));
  }
  EXPECT_TRUE(fs::is_symlink(dir / "list-link"));
  EXPECT_EQ(dir.entries().size(), 4u);
  // Another file beside them is written.
  const ToolResult ok =
      runShell(dir, commandLine(kTool, {"-b", base, "-o", (dir / "new.dat").string(), list}), 20);
  EXPECT_EQ(ok.exitStatus, 0) << ok.err;
}

TEST(LeapsecFromListFiles, AWriteCutShortLeavesTheOldTableByteForByte) {
  Scratch dir;
  const std::string old = readFile(kShipped).substr(0, 1500);
  writeFile(dir / "leapsec.dat", old);
  // A file size limit of 2 blocks (1 KiB, or 2 KiB where a block is 1024 bytes): the
  // table, 3.8 KB, stops part way. SIGXFSZ ignored turns the limit into EFBIG.
  const ToolResult run = runShell(
      dir,
      "trap '' XFSZ; ulimit -f 2; exec " +
          commandLine(kTool, {"-b", kShipped, "-o", (dir / "leapsec.dat").string(), kFixtureList}));
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_NE(run.err.find("leapsecFromList: cannot write the table: cannot write '"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(readFile(dir / "leapsec.dat"), old);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"leapsec.dat"});
}

TEST(LeapsecFromListFiles, TwentyRunsAtOnceNeverShowAReaderAPartialTable) {
  Scratch dir;
  const std::string target = (dir / "leapsec.dat").string();
  writeFile(dir / "a.list", readFile(kFixtureList));
  writeFile(dir / "b.list", hashedList(withLast({ntpOf(2027, 1, 1), 38})));
  const ToolResult a =
      runShell(dir, commandLine(kTool, {"-b", kShipped, (dir / "a.list").string()}));
  const ToolResult b =
      runShell(dir, commandLine(kTool, {"-b", kShipped, (dir / "b.list").string()}));
  ASSERT_EQ(a.exitStatus, 0) << a.err;
  ASSERT_EQ(b.exitStatus, 0) << b.err;
  ASSERT_NE(a.out, b.out);
  writeFile(target, a.out);

  constexpr int kWriters = 20;
  constexpr int kRunsEach = 10;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const std::string list = (dir / (w % 2 == 0 ? "a.list" : "b.list")).string();
    const std::string script = "i=0; while [ $i -lt " + std::to_string(kRunsEach) + " ]; do " +
                               commandLine(kTool, {"-b", kShipped, "-o", target, list}) + " 2>>" +
                               quoted((dir / ("writer" + std::to_string(w) + ".err")).string()) +
                               " || exit 1; i=$((i+1)); done";
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }

  // Read while they write, until all are done or two minutes have passed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  long reads = 0;
  long partial = 0;
  int failedWriters = 0;
  std::string sample;
  while (!writers.empty()) {
    const std::string seen = readFile(target);
    ++reads;
    if (seen != a.out && seen != b.out) {
      ++partial;
      if (sample.empty()) {
        sample = seen.substr(0, 200) + "... (" + std::to_string(seen.size()) + " bytes)";
      }
    }
    for (std::size_t k = 0; k < writers.size();) {
      int status = 0;
      if (waitpid(writers[k], &status, WNOHANG) == writers[k]) {
        failedWriters += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        writers.erase(writers.begin() + static_cast<long>(k));
      } else {
        ++k;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      for (pid_t p : writers) kill(p, SIGKILL);
      for (pid_t p : writers) waitpid(p, nullptr, 0);
      FAIL() << writers.size() << " writers still running after two minutes";
    }
  }
  EXPECT_EQ(partial, 0) << "of " << reads << " reads, e.g. " << sample;
  EXPECT_EQ(failedWriters, 0);
  for (int w = 0; w < kWriters; ++w) {
    const std::string err = readFile(dir / ("writer" + std::to_string(w) + ".err"));
    EXPECT_EQ(err.find("cannot"), std::string::npos) << "writer " << w << ": " << err;
  }
  EXPECT_GT(reads, 0);
  // Only the table, the lists and the writers' logs: no temporary left behind.
  EXPECT_EQ(dir.entries().size(), 3u + kWriters);
}

TEST(LeapsecFromListFiles, FindsTheShippedTableBesideAMovedProgram) {
  Scratch dir;
  const fs::path bin = dir / "moved" / "bin";
  const fs::path data = dir / "moved" / KOVA_DATADIR_RELATIVE;
  fs::create_directories(bin);
  fs::create_directories(data);
  fs::copy_file(kTool, bin / "leapsecFromList");
  std::string table = readFile(kShipped);
  // Replaces the first line and keeps the rest from its line end on, so the output can match only
  // if the tool read this copy and not the shipped file.
  table = "a table beside the program" + table.substr(table.find('\n'));
  writeFile(data / "leapsec.dat", table);
  // No -b is given, so the tool has to find the base table by itself.
  const ToolResult run =
      runShell(dir, commandLine((bin / "leapsecFromList").string(), {kFixtureList}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, table);
  EXPECT_NE(run.err.find("carried from " + (data / "leapsec.dat").string() + ")"),
            std::string::npos)
      << run.err;
}

}  // namespace
