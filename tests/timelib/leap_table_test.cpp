// kova::LeapSecondTable against the time library's routines over the same file: every
// output byte and every status must agree, on a dense sample of instants from 1961 to 2030
// and at, just before and around every change in the table, for the shipped table and a
// small one with a removed second and a PREDICTED entry; an unusable file is refused by
// both alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "leap_second_table.h"
#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova::LeapSecondTable;
using kova_test::leapHeader;
using kova_test::leapLine;
using kova_test::LeapSecDir;

constexpr double kSecondsPerDay = 86400.0;
constexpr double kOneSecond = 1.0 / kSecondsPerDay;  // days
constexpr unsigned char kFill = 0xA5;                // what an unwritten byte holds
constexpr std::size_t kArea = 40;                    // every output fits, with room after

// TAI seconds of 1961-01-01 and 2030-12-31 (the TaiSeconds epoch is 1993-01-01 UTC).
constexpr double kFirstTai = -1009843200.0;
constexpr double kLastTai = 1199145600.0;

// Drift from 1961, a whole-second step in 1972, a leap second at the end of 1998, a second
// removed at the end of 2005 and a predicted leap second at the end of 2016.
std::string predictedTable() {
  return leapHeader() + leapLine(2437300.5, 1.4228180, 37300.0, 0.001296, "OBSERVED") +
         leapLine(2441317.5, 10.0, 41317.0, 0.0, "OBSERVED") +
         leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED") +
         leapLine(2453736.5, 31.0, 41317.0, 0.0, "OBSERVED") +
         leapLine(2457754.5, 32.0, 41317.0, 0.0, "PREDICTED");
}

// One output area per side, filled alike before each call.
struct Area {
  alignas(double) unsigned char bytes[kArea];
  Area() { std::memset(bytes, kFill, sizeof bytes); }
  char *text() { return reinterpret_cast<char *>(bytes); }
  double *pair() { return reinterpret_cast<double *>(bytes); }
};

// Runs one conversion through the routine and through the table into fresh areas and
// expects the same status and the same bytes; returns the routine's status, and its
// output in *routineOut when given.
int expectSame(const std::string &what, const std::function<int(Area &)> &routine,
               const std::function<int(Area &)> &table, Area *routineOut = nullptr) {
  Area ours;
  Area theirs;
  const int routineStatus = routine(ours);
  const int tableStatus = table(theirs);
  EXPECT_EQ(tableStatus, routineStatus) << what;
  EXPECT_EQ(std::memcmp(ours.bytes, theirs.bytes, kArea), 0) << what;
  if (routineOut != nullptr) {
    *routineOut = ours;
  }
  return routineStatus;
}

std::string describe(const char *name, double value) {
  char text[96];
  std::snprintf(text, sizeof text, "%s(%.17g)", name, value);
  return text;
}

// Statuses seen, so that a comparison cannot pass by both sides failing alike.
struct Seen {
  std::vector<int> statuses;
  void add(int status) { statuses.push_back(status); }
  bool has(int status) const {
    for (int s : statuses) {
      if (s == status) return true;
    }
    return false;
  }
};

// Every conversion of one UTC pair (with and without the leap-second indication) and one
// lookup.
void compareUtcPair(const LeapSecondTable &table, const JulianDatePair utc, Seen *seen) {
  const std::string at = describe("utc pair", utc[0]) + describe(" + ", utc[1]);
  for (int onLeap : {0, 1}) {
    seen->add(expectSame(
        at + " UTCjdtoTAIjd on leap " + std::to_string(onLeap),
        [&](Area &a) { return QTK_TD_UTCjdtoTAIjd(utc, onLeap, a.pair()); },
        [&](Area &a) { return table.utcJdToTaiJd(utc, onLeap, a.pair()); }));
  }
  seen->add(expectSame(
      at + " LeapSec",
      [&](Area &a) {
        double *d = a.pair();
        return QTK_TD_LeapSec(utc, &d[0], &d[1], &d[2], a.text() + 3 * sizeof(double));
      },
      [&](Area &a) {
        double *d = a.pair();
        return table.lookup(utc, &d[0], &d[1], &d[2], a.text() + 3 * sizeof(double));
      }));
}

// Every conversion of one TAI instant, then of the routine's answers back the other way.
void compareTai(const LeapSecondTable &table, double tai, Seen *seen) {
  Area text;
  seen->add(expectSame(
      describe("TAItoUTC", tai), [&](Area &a) { return QTK_TD_TAItoUTC(tai, a.text()); },
      [&](Area &a) { return table.taiToUtc(tai, a.text()); }, &text));
  Area utc;
  seen->add(expectSame(
      describe("TAItoUTCjd", tai), [&](Area &a) { return QTK_TD_TAItoUTCjd(tai, a.pair()); },
      [&](Area &a) { return table.taiToUtcJd(tai, a.pair()); }, &utc));
  JulianDatePair taiJd;
  QTK_TD_TAItoTAIjd(tai, taiJd);
  seen->add(expectSame(
      describe("TAIjdtoUTCjd", tai), [&](Area &a) { return QTK_TD_TAIjdtoUTCjd(taiJd, a.pair()); },
      [&](Area &a) { return table.taiJdToUtcJd(taiJd, a.pair()); }));

  if (text.bytes[kArea - 1] == kFill && std::memchr(text.bytes, '\0', kArea) != nullptr) {
    const std::string written(text.text());
    seen->add(expectSame(
        "UTCtoTAI(" + written + ")",
        [&](Area &a) { return QTK_TD_UTCtoTAI(written.c_str(), a.pair()); },
        [&](Area &a) { return table.utcToTai(written.c_str(), a.pair()); }));
  }
  const JulianDatePair pair = {utc.pair()[0], utc.pair()[1]};
  compareUtcPair(table, pair, seen);
}

// The Julian dates at which the table's entries take effect, read through its lookup.
std::vector<double> changeDates(const LeapSecondTable &table) {
  std::vector<double> dates;
  double jd = 2400000.5;  // before any table
  for (int guard = 0; guard < 250; ++guard) {
    const JulianDatePair at = {jd, 0.0};
    double delta = 0.0;
    double last = 0.0;
    double next = 0.0;
    char word[10];
    if (table.lookup(at, &delta, &last, &next, word) != TIME_OK) break;
    if (dates.empty() || dates.back() != last) dates.push_back(last);
    if (next <= jd || next == last + 365.0) break;
    jd = next;
  }
  return dates;
}

// The text of second `second` of 23:59 on the UTC day that begins at Julian date `day`
// (seconds up to 60.999999), or of the following midnight plus `second` - 60 when it
// reaches 61.
std::string endOfDayText(double day, double second) {
  int32_t year = 0;
  int32_t month = 0;
  int32_t dayOfMonth = 0;
  if (second >= 61.0) {
    QTK_TD_calday(static_cast<int32_t>(day + 1.5), &year, &month, &dayOfMonth);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:%09.6fZ", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(dayOfMonth), second - 61.0);
    return text;
  }
  QTK_TD_calday(static_cast<int32_t>(day + 0.5), &year, &month, &dayOfMonth);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT23:59:%09.6fZ", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(dayOfMonth), second);
  return text;
}

void compareWholeFile(const std::string &dir, Seen *seen) {
  const std::shared_ptr<const LeapSecondTable> table = LeapSecondTable::load(dir + "/leapsec.dat");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->status(), TIME_OK);

  // A dense sample: every 4.6 days and a few odd seconds, so that the instants fall at every
  // time of day and on every kind of day.
  constexpr double kStep = 4.6 * kSecondsPerDay + 7.123456;
  for (double tai = kFirstTai; tai <= kLastTai; tai += kStep) {
    compareTai(*table, tai, seen);
  }

  const std::vector<double> dates = changeDates(*table);
  ASSERT_GE(dates.size(), 5U);
  for (double change : dates) {
    SCOPED_TRACE(describe("change", change));
    const double dayBefore = change - 1.0;
    // UTC pairs at, 1 s before and around the change, then the TAI instants near it.
    const JulianDatePair pairs[] = {
        {dayBefore, 1.0 - 2.0 * kOneSecond},  {dayBefore, 1.0 - 1.5 * kOneSecond},
        {dayBefore, 1.0 - kOneSecond},        {dayBefore, 1.0 - 0.5 * kOneSecond},
        {dayBefore, 1.0 - 1e-6 * kOneSecond}, {change, 0.0},
        {change, 0.5 * kOneSecond},           {change, kOneSecond},
    };
    for (const JulianDatePair &utc : pairs) {
      compareUtcPair(*table, utc, seen);
    }
    JulianDatePair taiJd;
    const JulianDatePair midnight = {change, 0.0};
    ASSERT_NE(QTK_TD_UTCjdtoTAIjd(midnight, 0, taiJd), TIME_FAILED);
    const double taiAtChange = QTK_TD_TAIjdtoTAI(taiJd);
    for (int k = -12; k <= 12; ++k) {
      compareTai(*table, taiAtChange + 0.25 * k, seen);
    }
    compareTai(*table, taiAtChange - 1e-7, seen);
    // Texts of the last seconds of the day before, second 60 included, and of the midnight.
    for (double second : {58.5, 59.0, 59.999999, 60.0, 60.5, 60.999999, 61.0, 61.5}) {
      const std::string text = endOfDayText(dayBefore, second);
      seen->add(expectSame(
          "UTCtoTAI(" + text + ")",
          [&](Area &a) { return QTK_TD_UTCtoTAI(text.c_str(), a.pair()); },
          [&](Area &a) { return table->utcToTai(text.c_str(), a.pair()); }));
    }
  }
}

TEST(LeapSecondTable, ShippedTableGivesTheRoutinesAnswersEverywhere) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  Seen seen;
  compareWholeFile(kova_test::shippedDataDir(), &seen);
  EXPECT_TRUE(seen.has(TIME_OK));
  EXPECT_TRUE(seen.has(TIME_IN_LEAP_SECOND));
  EXPECT_TRUE(seen.has(TIME_BAD_VALUE));  // a second 60 claimed where there is none
}

TEST(LeapSecondTable, TableWithARemovedAndAPredictedSecondGivesTheRoutinesAnswers) {
  LeapSecDir dir;
  dir.write(predictedTable());
  Seen seen;
  compareWholeFile(dir.path(), &seen);
  EXPECT_TRUE(seen.has(TIME_OK));
  EXPECT_TRUE(seen.has(TIME_IN_LEAP_SECOND));
  EXPECT_TRUE(seen.has(TIME_PREDICTED_LEAPS));
  EXPECT_TRUE(seen.has(TIME_BAD_VALUE));
}

// The cached position of the routine's search must not show in its answers, nor may the
// table's: an unordered table and a NaN date are answered from the first entry onwards
// whatever was looked up before.
TEST(LeapSecondTable, AnswersDoNotDependOnThePreviousLookup) {
  LeapSecDir dir;
  // Out of date order: a walk from a late position would stop at a different entry.
  dir.write(leapHeader() + leapLine(2441317.5, 10.0, 41317.0, 0.0, "OBSERVED") +
            leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED") +
            leapLine(2448804.5, 27.0, 41317.0, 0.0, "PREDICTED") +
            leapLine(2457754.5, 37.0, 41317.0, 0.0, "OBSERVED"));
  const std::shared_ptr<const LeapSecondTable> table = LeapSecondTable::load(dir.filePath());
  ASSERT_EQ(table->status(), TIME_OK);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double dates[] = {2450000.5, nan, 2449000.5, 2458000.5, 2452000.5, 2440000.5};
  for (double before : {2440000.5, 2452000.5, 2458000.5}) {
    for (double date : dates) {
      SCOPED_TRACE(describe("after", before) + describe(" at", date));
      double delta = 0.0;
      double last = 0.0;
      double next = 0.0;
      char word[10];
      const JulianDatePair first = {before, 0.0};
      ASSERT_EQ(QTK_TD_LeapSec(first, &delta, &last, &next, word), TIME_OK);
      Seen seen;
      const JulianDatePair at = {date, 0.0};
      compareUtcPair(*table, at, &seen);
      QTK_TD_LeapSec(first, &delta, &last, &next, word);
      compareTai(*table, (date - 2448988.5) * kSecondsPerDay, &seen);
    }
  }
}

// A cursor only says where to look first: with one cursor carried through instants in
// ascending, descending and scattered order, from one table to another, and with a null
// cursor, every conversion gives the routine's bytes and status.
TEST(LeapSecondTable, ACursorNeverChangesAnAnswer) {
  LeapSecDir predicted;
  predicted.write(predictedTable());
  kova_test::ScopedNdcfiles env;
  std::vector<double> ascending;
  constexpr double kStep = 9.3 * kSecondsPerDay + 0.654321;
  for (double tai = kFirstTai; tai <= kLastTai; tai += kStep) ascending.push_back(tai);
  std::vector<double> scattered;
  for (std::size_t k = 0; k < ascending.size(); ++k) {
    scattered.push_back(ascending[(k * 7919) % ascending.size()]);
  }
  std::vector<double> descending(ascending.rbegin(), ascending.rend());
  LeapSecondTable::Cursor cursor;  // one for everything below
  Seen seen;
  for (const std::string &dir : {kova_test::shippedDataDir(), predicted.path()}) {
    env.set(dir);
    const std::shared_ptr<const LeapSecondTable> table =
        LeapSecondTable::load(dir + "/leapsec.dat");
    ASSERT_EQ(table->status(), TIME_OK);
    for (const std::vector<double> *order : {&ascending, &descending, &scattered}) {
      for (double tai : *order) {
        for (LeapSecondTable::Cursor *given :
             {&cursor, static_cast<LeapSecondTable::Cursor *>(nullptr)}) {
          Area text;
          seen.add(expectSame(
              describe("TAItoUTC with a cursor", tai),
              [&](Area &a) { return QTK_TD_TAItoUTC(tai, a.text()); },
              [&](Area &a) { return table->taiToUtc(tai, a.text(), given); }, &text));
          const std::string written(text.text());
          seen.add(expectSame(
              "UTCtoTAI with a cursor (" + written + ")",
              [&](Area &a) { return QTK_TD_UTCtoTAI(written.c_str(), a.pair()); },
              [&](Area &a) { return table->utcToTai(written.c_str(), a.pair(), given); }));
        }
      }
    }
  }
  EXPECT_TRUE(seen.has(TIME_OK));
  EXPECT_TRUE(seen.has(TIME_PREDICTED_LEAPS));
}

TEST(LeapSecondTable, UnusableFileIsRefusedAndEveryConversionFails) {
  LeapSecDir dir;
  std::string tooMany = leapHeader();
  for (int k = 0; k < 201; ++k) {
    tooMany += leapLine(2440000.5 + 10.0 * k, 10.0, 41317.0, 0.0, "OBSERVED");
  }
  const struct {
    const char *what;
    std::string contents;  // empty with `missing`: no file at all
    bool missing;
    bool directory;
  } rows[] = {
      {"missing", "", true, false},
      {"empty", "", false, false},
      {"header only", leapHeader(), false, false},
      {"truncated entry", leapHeader() + " 1999 JAN  1 =JD 2451179.5  TAI-UTC=  32.0  S +\n", false,
       false},
      {"status word of 10 characters",
       leapHeader() + leapLine(2451179.5, 32.0, 41317.0, 0.0, "PREDICTEDX"), false, false},
      {"201 entries", tooMany, false, false},
      {"a directory", "", false, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    std::remove(dir.filePath().c_str());
    rmdir(dir.filePath().c_str());
    if (row.directory) {
      ASSERT_EQ(mkdir(dir.filePath().c_str(), 0700), 0);
    } else if (!row.missing) {
      dir.write(row.contents);
    }
    const std::shared_ptr<const LeapSecondTable> table = LeapSecondTable::load(dir.filePath());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->status(), LEAPSEC_NO_FILE);

    Seen seen;
    const JulianDatePair utc = {2451179.5, 0.25};
    compareUtcPair(*table, utc, &seen);
    compareTai(*table, 600000000.25, &seen);
    const char *text = "2011-11-15T00:00:00Z";
    seen.add(expectSame(
        "UTCtoTAI", [&](Area &a) { return QTK_TD_UTCtoTAI(text, a.pair()); },
        [&](Area &a) { return table->utcToTai(text, a.pair()); }));
    for (int status : seen.statuses) {
      EXPECT_TRUE(status == LEAPSEC_NO_FILE || status == TIME_FAILED) << status;
    }
    EXPECT_TRUE(seen.has(LEAPSEC_NO_FILE));
    EXPECT_TRUE(seen.has(TIME_FAILED));
    // The text is checked before the table is used, by both.
    TaiSeconds tai = 1.0;
    EXPECT_EQ(table->utcToTai("2011-13-01T00:00:00Z", &tai), TIME_BAD_VALUE);
    EXPECT_EQ(tai, 1.0);
  }
}

// The table keeps what it read: neither an edit nor the removal of the file changes it.
TEST(LeapSecondTable, LoadedTableDoesNotFollowTheFile) {
  LeapSecDir dir;
  dir.write(leapHeader() + leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED"));
  const std::shared_ptr<const LeapSecondTable> table = LeapSecondTable::load(dir.filePath());
  dir.write(leapHeader() + leapLine(2451179.5, 33.0, 41317.0, 0.0, "OBSERVED"));
  double delta = 0.0;
  double last = 0.0;
  double next = 0.0;
  char word[10];
  const JulianDatePair at = {2452000.5, 0.0};
  ASSERT_EQ(QTK_TD_LeapSec(at, &delta, &last, &next, word), TIME_OK);
  EXPECT_EQ(delta, 33.0);
  ASSERT_EQ(table->lookup(at, &delta, &last, &next, word), TIME_OK);
  EXPECT_EQ(delta, 32.0);
  std::remove(dir.filePath().c_str());
  ASSERT_EQ(table->lookup(at, &delta, &last, &next, word), TIME_OK);
  EXPECT_EQ(delta, 32.0);
}

}  // namespace
