// The window of whole UTC days: its two ends in TAI seconds across leap seconds, the
// crossings at its exact edges, and the two runs of the issue whose passes fell outside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kova_conditions.h"

namespace {

using date::day;
using date::month;
using date::year;
using date::year_month_day;

std::shared_ptr<const kova::LeapSecondTable> shippedTable() {
  return kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
}

year_month_day ymd(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

// Days from 1993-01-01 to a date, by the date library.
double daysSince1993(const year_month_day &date) {
  return static_cast<double>((date::sys_days{date} - date::sys_days{ymd(1993, 1, 1)}).count());
}

TEST(ConditionsWindow, DatesGiveWholeUtcDaysInTaiSeconds) {
  const auto leaps = shippedTable();
  ASSERT_EQ(leaps->status(), TIME_OK);
  struct Row {
    year_month_day start, stop;
    double startLeaps, endLeaps;  // TAI - UTC at each end less the 27 s of 1993-01-01
    double length;                // seconds
  };
  const Row rows[] = {
      {ymd(1993, 1, 1), ymd(1993, 1, 1), 0, 0, 86400},
      {ymd(2011, 11, 20), ymd(2011, 11, 20), 7, 7, 86400},
      {ymd(2011, 11, 29), ymd(2011, 11, 30), 7, 7, 2 * 86400},
      {ymd(2012, 6, 30), ymd(2012, 6, 30), 7, 8, 86401},  // ends after 23:59:60
      {ymd(2012, 7, 1), ymd(2012, 7, 1), 8, 8, 86400},
      {ymd(2015, 6, 1), ymd(2015, 7, 31), 8, 9, 61 * 86400 + 1},
      {ymd(2016, 12, 31), ymd(2017, 1, 1), 9, 10, 2 * 86400 + 1},
      {ymd(1997, 12, 7), ymd(2015, 6, 26), 4, 8, 0},  // the mission
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(date::format("%F", row.start) + " .. " + date::format("%F", row.stop));
    kova::TaiWindow window;
    ASSERT_EQ(kova::windowFromDates(*leaps, row.start, row.stop, &window), TIME_OK);
    const double after = daysSince1993(row.stop) + 1.0;
    EXPECT_EQ(window.start, daysSince1993(row.start) * 86400.0 + row.startLeaps);
    EXPECT_EQ(window.end, after * 86400.0 + row.endLeaps);
    if (row.length > 0) {
      EXPECT_EQ(window.end - window.start, row.length);
    }
  }
}

TEST(ConditionsWindow, RefusesDatesThatAreNoWindow) {
  const auto leaps = shippedTable();
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  kova::TaiWindow window{-1.0, -2.0};
  EXPECT_EQ(kova::windowFromDates(*leaps, ymd(2011, 11, 16), ymd(2011, 11, 15), &window),
            TIME_BAD_VALUE);
  EXPECT_EQ(kova::windowFromDates(*leaps, ymd(2011, 2, 29), ymd(2011, 3, 1), &window),
            TIME_BAD_VALUE);
  EXPECT_EQ(kova::windowFromDates(*leaps, ymd(2011, 1, 1), ymd(2011, 13, 1), &window),
            TIME_BAD_VALUE);
  EXPECT_EQ(kova::windowFromDates(*missing, ymd(2011, 11, 15), ymd(2011, 11, 15), &window),
            TIME_FAILED);
  EXPECT_EQ(window.start, -1.0);
  EXPECT_EQ(window.end, -2.0);
}

TEST(ConditionsWindow, CrossingsAtTheEdgesAndTheIssuesPasses) {
  const auto leaps = shippedTable();
  struct Row {
    year_month_day start, stop;
    const char *crossingUtc;
    double shift;  // seconds added to the instant
    bool in;
  };
  const Row rows[] = {
      // overflights --start 2011-11-20 --stop 2011-11-20 --lat 30.5 --lon -80.5: out.
      {ymd(2011, 11, 20), ymd(2011, 11, 20), "2011-11-19T23:02:05Z", 0.0, false},
      // --start 2011-11-29 --stop 2011-11-30 --lat 22.5 --lon -87.5: out.
      {ymd(2011, 11, 29), ymd(2011, 11, 30), "2011-12-01T00:14:52Z", 0.0, false},
      {ymd(2011, 11, 20), ymd(2011, 11, 20), "2011-11-20T00:00:00Z", 0.0, true},
      {ymd(2011, 11, 20), ymd(2011, 11, 20), "2011-11-20T00:00:00Z", -1e-6, false},
      {ymd(2011, 11, 20), ymd(2011, 11, 20), "2011-11-21T00:00:00Z", 0.0, false},
      {ymd(2011, 11, 20), ymd(2011, 11, 20), "2011-11-21T00:00:00Z", -1e-6, true},
      {ymd(2011, 11, 29), ymd(2011, 11, 30), "2011-11-30T23:59:59.999000Z", 0.0, true},
      {ymd(2011, 11, 29), ymd(2011, 11, 30), "2011-11-29T12:00:00Z", 0.0, true},
      // The leap second belongs to its day's window, not to the next day's.
      {ymd(2012, 6, 30), ymd(2012, 6, 30), "2012-06-30T23:59:60.500000Z", 0.0, true},
      {ymd(2012, 7, 1), ymd(2012, 7, 1), "2012-06-30T23:59:60.500000Z", 0.0, false},
      {ymd(2012, 7, 1), ymd(2012, 7, 1), "2012-07-01T00:00:00Z", 0.0, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.crossingUtc) + " + " + std::to_string(row.shift));
    kova::TaiWindow window;
    ASSERT_EQ(kova::windowFromDates(*leaps, row.start, row.stop, &window), TIME_OK);
    TaiSeconds crossing = 0.0;
    ASSERT_EQ(leaps->utcToTai(row.crossingUtc, &crossing), TIME_OK);
    EXPECT_EQ(kova::crossingInWindow(window, crossing + row.shift), row.in);
  }
  kova::TaiWindow window;
  ASSERT_EQ(kova::windowFromDates(*leaps, ymd(2011, 11, 20), ymd(2011, 11, 20), &window), TIME_OK);
  EXPECT_FALSE(kova::crossingInWindow(window, std::numeric_limits<double>::quiet_NaN()));
}

TEST(ConditionsWindow, SuccessiveRangesMeetWithoutOverlap) {
  const auto leaps = shippedTable();
  kova::TaiWindow first, second;
  ASSERT_EQ(kova::windowFromDates(*leaps, ymd(2012, 6, 16), ymd(2012, 6, 30), &first), TIME_OK);
  ASSERT_EQ(kova::windowFromDates(*leaps, ymd(2012, 7, 1), ymd(2012, 7, 15), &second), TIME_OK);
  EXPECT_EQ(first.end, second.start);
  for (const double t : {first.end - 1e-6, first.end, first.end + 1e-6}) {
    EXPECT_NE(kova::crossingInWindow(first, t), kova::crossingInWindow(second, t)) << t;
  }
}

}  // namespace
