// The leap-second lookup on well-formed tables: which entry a date falls in, the drift term
// in single precision, the status word, the cached search position and re-reading the file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova_test::leapHeader;
using kova_test::leapLine;
using kova_test::LeapSecDir;

constexpr double kOneSecond = 1.1574074074074073e-05;  // days

struct LookupResult {
  int status;
  double delta;
  double last;
  double next;
  char word[10];
};

LookupResult lookup(double dayPart, double fraction) {
  LookupResult r{};
  const JulianDatePair date = {dayPart, fraction};
  r.status = QTK_TD_LeapSec(date, &r.delta, &r.last, &r.next, r.word);
  return r;
}

// A drifting entry as before 1972, then steps as after, the last one predicted.
std::string driftAndStepsTable() {
  return leapHeader() + leapLine(2440000.5, 1.1, 40000.0, 0.002, "OBSERVED") +
         leapLine(2448804.5, 27.0, 41317.0, 0.0, "OBSERVED") +
         leapLine(2450630.5, 31.0, 41317.0, 0.0, "OBS") +
         leapLine(2451179.5, 32.0, 41317.0, 0.0, "PREDICTED");
}

// TAI-UTC of the drifting entry at Julian date j: the single-precision A, B and C widened.
double driftEntryDelta(double j) {
  const double days = (j - 2400000.5) - static_cast<double>(40000.0F);
  return days * static_cast<double>(0.002F) + static_cast<double>(1.1F);
}

struct EntryRow {
  const char *what;
  double dayPart;
  double fraction;
  double delta;
  double last;
  double next;
  const char *word;
};

TEST(LeapSecLookup, DateFallsInLastEntryAtOrBeforeIt) {
  LeapSecDir dir;
  dir.write(driftAndStepsTable());
  const EntryRow rows[] = {
      {"on an entry's date", 2450630.5, 0.0, 31.0, 2450630.5, 2451179.5, "OBS"},
      {"one second before it", 2450629.5, 1.0 - kOneSecond, 27.0, 2448804.5, 2450630.5, "OBSERVED"},
      {"fraction carries the day", 2450629.5, 1.0, 31.0, 2450630.5, 2451179.5, "OBS"},
      {"after the last entry", 2460000.5, 0.25, 32.0, 2451179.5, 2451179.5 + 365.0, "PREDICTED"},
      {"on the last entry", 2451179.5, 0.0, 32.0, 2451179.5, 2451179.5 + 365.0, "PREDICTED"},
      // widened float values of 1.1 and 0.002: 1.1f, and 1.1f + 1 day * 0.002f
      {"drift entry on its base day", 2440000.5, 0.0, 1.100000023841858, 2440000.5, 2448804.5,
       "OBSERVED"},
      {"drift entry one day later", 2440001.5, 0.0, 1.1020000239368528, 2440000.5, 2448804.5,
       "OBSERVED"},
      {"before the first entry uses the first", 2430000.5, 0.0, driftEntryDelta(2430000.5),
       2440000.5, 2448804.5, "OBSERVED"},
  };
  for (const EntryRow &row : rows) {
    SCOPED_TRACE(row.what);
    const LookupResult r = lookup(row.dayPart, row.fraction);
    ASSERT_EQ(r.status, TIME_OK);
    EXPECT_EQ(r.delta, row.delta);
    EXPECT_EQ(r.last, row.last);
    EXPECT_EQ(r.next, row.next);
    EXPECT_STREQ(r.word, row.word);
  }
}

TEST(LeapSecLookup, CachedPositionStepsBackAndForward) {
  LeapSecDir dir;
  dir.write(driftAndStepsTable());
  // Walk the dates in an order that makes the search go forward, back, back past the first
  // entry, and forward again over several entries; each answer must not depend on the last.
  const struct {
    double jd;
    double delta;
    double last;
  } walk[] = {
      {2455000.5, 32.0, 2451179.5},
      {2449000.5, 27.0, 2448804.5},
      {2451000.5, 31.0, 2450630.5},
      {2420000.5, driftEntryDelta(2420000.5), 2440000.5},
      {2451179.5, 32.0, 2451179.5},
      {2448804.5, 27.0, 2448804.5},
      {2448804.25, driftEntryDelta(2448804.25), 2440000.5},
  };
  for (const auto &step : walk) {
    SCOPED_TRACE(step.jd);
    const LookupResult r = lookup(step.jd, 0.0);
    ASSERT_EQ(r.status, TIME_OK);
    EXPECT_EQ(r.delta, step.delta);
    EXPECT_EQ(r.last, step.last);
  }
}

TEST(LeapSecLookup, StatusWordIsPaddedWithZerosToExactlyTenBytes) {
  LeapSecDir dir;
  dir.write(driftAndStepsTable());
  const struct {
    double jd;
    const char bytes[10];
  } rows[] = {
      {2452000.5, {'P', 'R', 'E', 'D', 'I', 'C', 'T', 'E', 'D', '\0'}},
      {2451000.5, {'O', 'B', 'S', '\0', '\0', '\0', '\0', '\0', '\0', '\0'}},
  };
  for (const auto &row : rows) {
    char area[12];
    std::memset(area, 'x', sizeof area);
    double delta = 0.0;
    double last = 0.0;
    double next = 0.0;
    const JulianDatePair date = {row.jd, 0.0};
    ASSERT_EQ(QTK_TD_LeapSec(date, &delta, &last, &next, area), TIME_OK);
    EXPECT_EQ(std::memcmp(area, row.bytes, 10), 0);
    EXPECT_EQ(area[10], 'x') << "wrote beyond the 10-byte status word";
  }
}

TEST(LeapSecLookup, EditedFileTakesEffectAtTheNextLookup) {
  LeapSecDir dir;
  // Same size, rewritten within the same second: only re-reading the file can notice.
  dir.write(leapHeader() + leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED"));
  EXPECT_EQ(lookup(2452000.5, 0.0).delta, 32.0);
  dir.write(leapHeader() + leapLine(2451179.5, 33.0, 41317.0, 0.0, "OBSERVED"));
  const LookupResult sameSize = lookup(2452000.5, 0.0);
  EXPECT_EQ(sameSize.delta, 33.0);
  EXPECT_EQ(sameSize.next, 2451179.5 + 365.0);
  // A new entry appended.
  dir.write(leapHeader() + leapLine(2451179.5, 33.0, 41317.0, 0.0, "OBSERVED") +
            leapLine(2451900.5, 34.0, 41317.0, 0.0, "PREDICTED"));
  const LookupResult appended = lookup(2452000.5, 0.0);
  EXPECT_EQ(appended.delta, 34.0);
  EXPECT_STREQ(appended.word, "PREDICTED");
}

TEST(LeapSecLookup, FileThatLostEntriesRestartsTheSearchAtItsFirstEntry) {
  LeapSecDir dir;
  std::string many = leapHeader();
  for (int k = 0; k < 150; ++k) {
    many += leapLine(2440000.5 + 100.0 * k, 10.0 + k, 41317.0, 0.0, "OBSERVED");
  }
  dir.write(many);
  ASSERT_EQ(lookup(2470000.5, 0.0).delta, 159.0);  // cached position now at entry 150

  dir.write(leapHeader() + leapLine(2441317.5, 10.0, 41317.0, 0.0, "OBSERVED") +
            leapLine(2441499.5, 11.0, 41317.0, 0.0, "OBSERVED"));
  const struct {
    double jd;
    double delta;
    double last;
    double next;
  } rows[] = {
      {2470000.5, 11.0, 2441499.5, 2441499.5 + 365.0},
      {2441400.5, 10.0, 2441317.5, 2441499.5},
  };
  for (const auto &row : rows) {
    const LookupResult r = lookup(row.jd, 0.0);
    ASSERT_EQ(r.status, TIME_OK);
    EXPECT_EQ(r.delta, row.delta);
    EXPECT_EQ(r.last, row.last);
    EXPECT_EQ(r.next, row.next);
  }
}

TEST(LeapSecLookup, ShippedTableGivesThirtySevenSecondsFrom2017) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  const struct {
    double jd;
    double delta;
    double last;
    double next;
  } rows[] = {
      {2457754.5, 37.0, 2457754.5, 2457754.5 + 365.0},
      {2457754.5 - kOneSecond, 36.0, 2457204.5, 2457754.5},
      {2441317.5, 10.0, 2441317.5, 2441499.5},
  };
  for (const auto &row : rows) {
    const LookupResult r = lookup(row.jd, 0.0);
    ASSERT_EQ(r.status, TIME_OK);
    EXPECT_EQ(r.delta, row.delta);
    EXPECT_EQ(r.last, row.last);
    EXPECT_EQ(r.next, row.next);
    EXPECT_STREQ(r.word, "OBSERVED");
  }
}

}  // namespace
