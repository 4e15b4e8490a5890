// leapsecFromList: the leap-second table written from a leap-seconds.list.
//
// The tool runs as a program in a scratch directory; its tables are compared with the
// shipped data/leapsec.dat entry for entry and through the time library's own lookup.
#include <gtest/gtest.h>

#include "kova_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "leapsecFromList_sha1.h"
#include "qtk_time.h"

namespace {

namespace fs = std::filesystem;

// Drives the table tool from end to end: a test picks or builds a list, runTool starts the program
// on it with a base table, and the exit status, both streams and the files left behind are
// checked. Lists come from the fixture, the system, makeList or short faulty texts. A written
// table is judged in two ways: parsed by readTable for expectSameEntries, or queried through
// lookupIn. The lookup picks its table by the process-wide NDCFILES variable, so a test that uses
// it has to clear the variable when done. The SHA-1 code is also called directly, against known
// digests.
const std::string kTool = KOVA_LEAPSEC_TOOL;
const std::string kShippedTable = std::string(KOVA_SOURCE_DIR) + "/data/leapsec.dat";
const std::string kFixtureList = std::string(KOVA_FIXTURE_DIR) + "/leap-seconds-2017.list";
const std::string kSystemList = "/usr/share/zoneinfo/leap-seconds.list";

// Reads in binary so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string &path, const std::string &text) {
  // The stream is closed when the function returns, so the tool started next finds the text
  // complete.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A scratch directory removed with its contents at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    static int serial = 0;
    path_ = kovatest::scratch("leaplist-" + std::to_string(++serial)).string();
  }
  ~ScratchDir() {
    // With an error_code, remove_all reports a failure instead of throwing; an exception leaving
    // the destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would hold the same path, and the first of the two to go would delete the directory
  // under the other.
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  std::string file(const std::string &name) const { return path_ + "/" + name; }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

using ToolRun = kovatest::ProgramRun;

// Nothing is escaped: commandWords drops every single quote, so the word itself must not contain
// one.
std::string quoted(const std::string &word) { return "'" + word + "'"; }

// The words of a command line: separated by blanks, a word in single quotes kept whole.
std::vector<std::string> commandWords(const std::string &args) {
  std::vector<std::string> out;
  std::string word;
  // Kept apart from word.empty() so that '' yields an empty argument while repeated blanks yield
  // none: -b '/a b' '' gives three words, the last one empty.
  bool inWord = false;
  bool inQuotes = false;
  for (const char c : args) {
    if (c == '\'') {
      // The quote is not stored and does not end the word, so x'y z' is the single word xy z.
      inQuotes = !inQuotes;
      inWord = true;
    } else if (c == ' ' && !inQuotes) {
      if (inWord) out.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  // The last word has no blank after it to push it.
  if (inWord) out.push_back(word);
  return out;
}

// Runs the tool in the scratch directory with `args` (words in single quotes as needed),
// capturing both output streams.
ToolRun runTool(const ScratchDir &dir, const std::string &args) {
  return kovatest::run(dir.path(), kTool, commandWords(args));
}

// One entry as the time library's lookup reads it.
struct TableEntry {
  double jd;
  float a;
  float mjdBase;
  float c;
  std::string word;
};

std::vector<TableEntry> readTable(const std::string &text) {
  std::vector<TableEntry> entries;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    TableEntry e = {0.0, 0.0f, 0.0f, 0.0f, ""};
    char word[10] = {};
    const int got =
        std::sscanf(line.c_str(), "%*d %*s %*d %*s %lf %*s %f %*s %*s %*s %*s%f%*s %*s %f %*s %9s",
                    &e.jd, &e.a, &e.mjdBase, &e.c, word);
    if (got == 5) {
      e.word = word;
      entries.push_back(e);
    } else {
      ADD_FAILURE() << "not a table entry: " << line;
    }
  }
  return entries;
}

// The size check leaves this helper before the loop could index past the shorter vector, but it
// does not end the calling test. Exact comparison of the numbers works because both tables pass
// through the same readTable.
void expectSameEntries(const std::vector<TableEntry> &got,
                       const std::vector<TableEntry> &expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].jd, expected[k].jd) << "entry " << k;
    EXPECT_EQ(got[k].a, expected[k].a) << "entry " << k;
    EXPECT_EQ(got[k].mjdBase, expected[k].mjdBase) << "entry " << k;
    EXPECT_EQ(got[k].c, expected[k].c) << "entry " << k;
    EXPECT_EQ(got[k].word, expected[k].word) << "entry " << k;
  }
}

// NTP seconds (since 1900-01-01) of a calendar date's midnight.
int64_t ntpOf(int32_t year, int32_t month, int32_t day) {
  // 2415021 is the Julian day number of 1900-01-01. For 2017-01-01 the day is 2457755, which is
  // 42734 days later and gives 3692217600, the last timestamp in the fixture list. That exceeds a
  // signed 32-bit integer, hence the int64_t.
  return (int64_t{QTK_TD_julday(year, month, day)} - 2415021) * 86400;
}

std::string hexWords(const std::array<uint32_t, 5> &h) {
  // Five words of eight digits, four blanks and the terminator take 45 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%08x %08x %08x %08x %08x", h[0], h[1], h[2], h[3], h[4]);
  return text;
}

// A list in the leap-seconds.list layout with a correct hash line (when withHash).
struct ListLine {
  int64_t ntp;
  int taiMinusUtc;
};

// Writes the update time on the "#$" line, the expiry on the "#@" line and one data line per
// entry. Alongside, it collects what the hash covers: the digits alone, in the same order and
// without separators, so the entry 2272060800 with 10 adds 227206080010. Tabs and comments must
// stay out of that string, or the hash would not match.
std::string makeList(int64_t update, int64_t expiry, const std::vector<ListLine> &lines,
                     bool withHash = true) {
  std::string text = "#\tleap seconds\n#$\t" + std::to_string(update) + "\n#@\t" +
                     std::to_string(expiry) + "\n#\n";
  std::string hashed = std::to_string(update) + std::to_string(expiry);
  for (const ListLine &l : lines) {
    text += std::to_string(l.ntp) + "\t" + std::to_string(l.taiMinusUtc) + "\t# date\n";
    hashed += std::to_string(l.ntp) + std::to_string(l.taiMinusUtc);
  }
  if (withHash) {
    text += "#h\t" + hexWords(leapsec_list::sha1(hashed)) + "\n";
  }
  return text;
}

// The leap seconds of the fixture list, read back from it.
std::vector<ListLine> fixtureLines() {
  std::vector<ListLine> lines;
  std::istringstream in(readFile(kFixtureList));
  std::string line;
  while (std::getline(in, line)) {
    long long ntp = 0;
    int dtai = 0;
    // Text after the two numbers is not read, so a trailing date comment does no harm.
    if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%lld %d", &ntp, &dtai) == 2) {
      lines.push_back({ntp, dtai});
    }
  }
  return lines;
}

// What one QTK_TD_LeapSec call returns. last and next are the Julian dates of the changes of
// TAI-UTC on either side of the date asked for; a change at exactly that date counts as last.
struct Lookup {
  int status;
  double taiMinusUtc;
  double last;
  double next;
  std::array<char, 10> word;
};

// Points the time library at the table in dir and asks for one date. NDCFILES is overwritten and
// stays set on return, so clearing it is left to the caller. expectSameLookups switches
// directories from call to call and depends on the library following each change.
Lookup lookupIn(const std::string &dir, double jd) {
  setenv("NDCFILES", dir.c_str(), 1);
  const JulianDatePair utc = {jd, 0.0};
  // The zeroed word matters: expectSameLookups compares all ten bytes, including those after the
  // terminator.
  Lookup r = {-1, 0.0, 0.0, 0.0, {}};
  r.status = QTK_TD_LeapSec(utc, &r.taiMinusUtc, &r.last, &r.next, r.word.data());
  return r;
}

// Every change of TAI-UTC in `dir`'s table and in the shipped one gives the same lookup,
// at the change, one second before it and half a day after it.
void expectSameLookups(const std::string &dir, const std::vector<TableEntry> &entries) {
  const std::string shippedDir = fs::path(kShippedTable).parent_path().string();
  // A double near 2.4 million days resolves about 40 microseconds, so one second less is a
  // distinct date just before the change.
  const double oneSecond = 1.0 / 86400.0;
  for (const TableEntry &e : entries) {
    // For the first entry, the second date lies before the table begins, and the lookup must
    // succeed there too.
    for (double jd : {e.jd, e.jd - oneSecond, e.jd + 0.5}) {
      const Lookup got = lookupIn(dir, jd);
      const Lookup expected = lookupIn(shippedDir, jd);
      ASSERT_EQ(got.status, TIME_OK) << jd;
      ASSERT_EQ(expected.status, TIME_OK) << jd;
      EXPECT_EQ(got.taiMinusUtc, expected.taiMinusUtc) << std::setprecision(17) << jd;
      EXPECT_EQ(got.last, expected.last) << jd;
      EXPECT_EQ(got.next, expected.next) << jd;
      EXPECT_EQ(got.word, expected.word) << jd;
    }
  }
  // lookupIn leaves the variable set for the whole process; clearing it keeps this choice of table
  // from reaching tests that run later.
  unsetenv("NDCFILES");
}

}  // namespace

TEST(LeapsecListSha1, MatchesTheStandardDigests) {
  struct Row {
    std::string message;
    const char *digest;
  };
  const Row rows[] = {
      {"", "da39a3ee 5e6b4b0d 3255bfef 95601890 afd80709"},
      {"abc", "a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // padding spills over
       "84983e44 1c3bd26e baae4aa1 f95129e5 e54670f1"},
      {std::string(1000000, 'a'), "34aa973c d4c4daa4 f61eeb2b dbad2731 6534016f"},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(hexWords(leapsec_list::sha1(row.message)), row.digest) << row.message.substr(0, 60);
  }
}

TEST(LeapsecFromList, FixtureListGivesTheShippedTableEntryForEntry) {
  ScratchDir dir;
  const ToolRun run =
      runTool(dir, "-b " + quoted(kShippedTable) + " -o " + quoted(dir.file("leapsec.dat")) + " " +
                       quoted(kFixtureList));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");  // the table went to the file
  const std::string table = readFile(dir.file("leapsec.dat"));
  expectSameEntries(readTable(table), readTable(readFile(kShippedTable)));
  EXPECT_EQ(table, readFile(kShippedTable));  // nothing new: the shipped table itself
  EXPECT_FALSE(fs::exists(dir.file("leapsec.dat.tmp")));
  EXPECT_NE(run.err.find("28 leap-second entries, the last from 2017-01-01 with TAI-UTC 37 s"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("hash verified: fa545dde a6eb1390 cf3b1e8b c76f9fb5 d7324482"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("list expires 2018-06-28"), std::string::npos) << run.err;
}

TEST(LeapsecFromList, WritesTheTableToStandardOutputWithoutAnOutputFile) {
  ScratchDir dir;
  const ToolRun run = runTool(dir, "-b " + quoted(kShippedTable) + " " + quoted(kFixtureList));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, readFile(kShippedTable));
}

TEST(LeapsecFromList, LookupsInTheWrittenTableAgreeWithTheShippedTableAtEveryChange) {
  ScratchDir dir;
  const ToolRun run =
      runTool(dir, "-b " + quoted(kShippedTable) + " -o " + quoted(dir.file("leapsec.dat")) + " " +
                       quoted(kFixtureList));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  expectSameLookups(dir.path(), readTable(readFile(kShippedTable)));
}

TEST(LeapsecFromList, MachineListGivesTheShippedTableEntryForEntry) {
  if (!fs::exists(kSystemList)) {
    GTEST_SKIP() << kSystemList << " is not installed (Debian: tzdata)";
  }
  ScratchDir dir;
  const ToolRun run = runTool(dir, "-b " + quoted(kShippedTable) + " -o " +
                                       quoted(dir.file("leapsec.dat")) + " " + quoted(kSystemList));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.err.find("hash verified"), std::string::npos) << run.err;
  const std::vector<TableEntry> fromList = readTable(readFile(dir.file("leapsec.dat")));
  const std::vector<TableEntry> shipped = readTable(readFile(kShippedTable));
  // More entries than the shipped table: a leap second has been decided since it was made,
  // and data/leapsec.dat must be refreshed with this tool.
  EXPECT_EQ(fromList.size(), shipped.size())
      << "the machine's leap-second list differs from data/leapsec.dat; refresh it";
  expectSameEntries(fromList, shipped);
  expectSameLookups(dir.path(), shipped);
}

TEST(LeapsecFromList, ANewLeapSecondInTheListReachesTheLookup) {
  // The fixture's leap seconds and one more, decided after the list's last update.
  std::vector<ListLine> lines = fixtureLines();
  ASSERT_EQ(lines.size(), 28u);
  lines.push_back({ntpOf(2027, 1, 1), 38});
  ScratchDir dir;
  writeFile(dir.file("new.list"), makeList(ntpOf(2026, 7, 6), ntpOf(2100, 6, 28), lines));
  const ToolRun run =
      runTool(dir, "-b " + quoted(kShippedTable) + " -o " + quoted(dir.file("leapsec.dat")) + " " +
                       quoted(dir.file("new.list")));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;  // expires in 2100
  EXPECT_NE(run.err.find("list expires 2100-06-28"), std::string::npos) << run.err;

  const std::vector<TableEntry> table = readTable(readFile(dir.file("leapsec.dat")));
  ASSERT_EQ(table.size(), 42u);
  EXPECT_EQ(table.back().jd, 2461406.5);
  EXPECT_EQ(table.back().a, 38.0f);
  EXPECT_EQ(table.back().c, 0.0f);
  EXPECT_EQ(table.back().word, "ANNOUNCED");  // scheduled after the list's last update
  EXPECT_EQ(table[40].word, "OBSERVED");

  const Lookup before = lookupIn(dir.path(), 2461406.5 - 1.0 / 86400.0);
  EXPECT_EQ(before.taiMinusUtc, 37.0);
  EXPECT_EQ(before.next, 2461406.5);
  const Lookup after = lookupIn(dir.path(), 2461406.5);
  EXPECT_EQ(after.taiMinusUtc, 38.0);
  EXPECT_EQ(after.last, 2461406.5);
  unsetenv("NDCFILES");
}

TEST(LeapsecFromList, AnEntryDatedAtTheListsUpdateIsObservedAndOnlyALaterOneAnnounced) {
  // The list updated at the very midnight of its last entry: that leap second is in effect
  // when the list is issued (OBSERVED); one dated a day after the update is ANNOUNCED.
  const struct {
    int64_t update;
    const char *word;
  } rows[] = {{ntpOf(2027, 1, 1), "OBSERVED"},
              {ntpOf(2027, 1, 1) - 1, "ANNOUNCED"},
              {ntpOf(2026, 12, 31), "ANNOUNCED"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.update);
    std::vector<ListLine> lines = fixtureLines();
    lines.push_back({ntpOf(2027, 1, 1), 38});
    ScratchDir dir;
    writeFile(dir.file("new.list"), makeList(row.update, ntpOf(2100, 6, 28), lines));
    const ToolRun run =
        runTool(dir, "-b " + quoted(kShippedTable) + " -o " + quoted(dir.file("leapsec.dat")) +
                         " " + quoted(dir.file("new.list")));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<TableEntry> table = readTable(readFile(dir.file("leapsec.dat")));
    ASSERT_EQ(table.size(), 42u);
    EXPECT_EQ(table.back().jd, 2461406.5);
    EXPECT_EQ(table.back().word, row.word);
    EXPECT_EQ(table[40].word, "OBSERVED");
  }
}

TEST(LeapsecFromList, WarnsOnStandardErrorAndSucceedsWhenTheListHasExpired) {
  ScratchDir dir;
  const ToolRun run = runTool(dir, "-b " + quoted(kShippedTable) + " " + quoted(kFixtureList));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.err.find("warning: the list expired on 2018-06-28"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("warning"), std::string::npos);  // the table stays clean
}

TEST(LeapsecFromList, RefusesAListThatFailsItsOwnHashAndLeavesTheOutputAlone) {
  ScratchDir dir;
  std::string list = readFile(kFixtureList);
  const std::string lastLeap = "3692217600      37";
  ASSERT_NE(list.find(lastLeap), std::string::npos);
  list.replace(list.find(lastLeap), lastLeap.size(), "3692217600      38");
  writeFile(dir.file("tampered.list"), list);
  writeFile(dir.file("leapsec.dat"), "the table as it was\n");
  const ToolRun run =
      runTool(dir, "-b " + quoted(kShippedTable) + " -o " + quoted(dir.file("leapsec.dat")) + " " +
                       quoted(dir.file("tampered.list")));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("its hash line says fa545dde a6eb1390 cf3b1e8b c76f9fb5 d7324482"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(readFile(dir.file("leapsec.dat")), "the table as it was\n");
  EXPECT_FALSE(fs::exists(dir.file("leapsec.dat.tmp")));
}

TEST(LeapsecFromList, AcceptsAListWithoutHashLineAndSaysSo) {
  ScratchDir dir;
  writeFile(dir.file("nohash.list"),
            makeList(ntpOf(2017, 1, 9), ntpOf(2100, 6, 28), fixtureLines(), false));
  const ToolRun run =
      runTool(dir, "-b " + quoted(kShippedTable) + " " + quoted(dir.file("nohash.list")));
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.err.find("no hash line"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, readFile(kShippedTable));
}

TEST(LeapsecFromList, RefusesMalformedListsAndWritesNothing) {
  struct Row {
    const char *what;
    std::string list;
    const char *complaint;
  };
  const Row rows[] = {
      {"no entry", "#$\t3692908800\n#@\t3739132800\n", "holds no leap-second entry"},
      {"a word for TAI-UTC", "2272060800\tten\n", "expected \"NTP-seconds TAI-UTC\""},
      {"a third field", "2272060800\t10\t12\n", "expected \"NTP-seconds TAI-UTC\""},
      {"a sign", "-2272060800\t10\n", "expected \"NTP-seconds TAI-UTC\""},
      {"not a midnight", "2272060801\t10\n", "is not a midnight"},
      {"descending dates", "2287785600\t11\n2272060800\t10\n", "not in ascending order"},
      {"a repeated date", "2272060800\t10\n2272060800\t11\n", "not in ascending order"},
      {"a short hash line", "#h\tfa545dde a6eb1390\n2272060800\t10\n", "hash line"},
      {"a hash word that is no hex",
       "#h\tfa545dde a6eb1390 cf3b1e8b c76f9fb5 d732448x\n"
       "2272060800\t10\n",
       "hash line"},
      {"an expiry without number", "#@\n2272060800\t10\n", "expected one NTP timestamp"},
      {"two update lines", "#$\t1\n#$\t2\n2272060800\t10\n", "a second \"#$\" line"},
      {"an endless number", "2272060800000000000000\t10\n", "expected \"NTP-seconds TAI-UTC\""},
  };
  for (const Row &row : rows) {
    ScratchDir dir;
    writeFile(dir.file("bad.list"), row.list);
    const ToolRun run =
        runTool(dir, "-b " + quoted(kShippedTable) + " -o " + quoted(dir.file("leapsec.dat")) +
                         " " + quoted(dir.file("bad.list")));
    EXPECT_EQ(run.exitStatus, 1) << row.what;
    EXPECT_NE(run.err.find(row.complaint), std::string::npos) << row.what << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir.file("leapsec.dat"))) << row.what;
  }
}

TEST(LeapsecFromList, RefusesAMissingListOrBase) {
  ScratchDir dir;
  const ToolRun noList =
      runTool(dir, "-b " + quoted(kShippedTable) + " " + quoted(dir.file("absent.list")));
  EXPECT_EQ(noList.exitStatus, 1);
  EXPECT_NE(noList.err.find("cannot read the leap-second list"), std::string::npos);

  const ToolRun noBase =
      runTool(dir, "-b " + quoted(dir.file("absent.dat")) + " " + quoted(kFixtureList));
  EXPECT_EQ(noBase.exitStatus, 1);
  EXPECT_NE(noBase.err.find("cannot read the base table"), std::string::npos);

  writeFile(dir.file("broken.dat"), "header\n 1961 JAN  1 =JD 2437300.5  TAI-UTC=\n");
  const ToolRun badBase =
      runTool(dir, "-b " + quoted(dir.file("broken.dat")) + " " + quoted(kFixtureList));
  EXPECT_EQ(badBase.exitStatus, 1);
  EXPECT_NE(badBase.err.find("not an entry of 17 items"), std::string::npos) << badBase.err;
}
