// The figures of a window: the response time against a direct computation over every second
// of constructed windows, and the days with a pass, on UTC days and across a leap second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kova_conditions.h"

namespace {

// The wait at t: until the first crossing at or after t, else until the window's end.
double waitAt(const std::vector<double> &crossings, const kova::TaiWindow &w, double t) {
  double next = w.end;
  for (const double c : crossings) {
    if (c >= w.start && c < w.end && c >= t) next = std::min(next, c);
  }
  return next - t;
}

TEST(ConditionsResponse, MeanAndLongestWaitAgainstEverySecondOfTheWindow) {
  constexpr double kHour = 3600.0;
  constexpr double kDay = 86400.0;
  const double t0 = 595468807.0;  // 2011-11-15T00:00:00Z
  struct Row {
    const char *what;
    double length;                // s
    std::vector<double> offsets;  // crossings, s after the start (whole seconds)
    double meanH, maxH;           // as worked out by hand (NaN: not given)
  };
  const double n = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> every6h;
  for (int k = 0; k < 12; ++k) every6h.push_back(k * 6 * kHour);
  const Row rows[] = {
      {"no pass", 3 * kDay, {}, 36.0, 72.0},
      {"one pass in the middle", 2 * kDay, {kDay}, 12.0, 24.0},
      {"one pass at the start", kDay, {0.0}, 12.0, 24.0},
      {"one pass in the last second", kDay, {kDay - 1}, n, 24.0 - 1.0 / kHour},
      {"two passes", kDay, {6 * kHour, 12 * kHour}, (36.0 + 36.0 + 144.0) / 48.0, 12.0},
      {"every 6 h from the start", 3 * kDay, every6h, 3.0, 6.0},
      {"irregular", 2 * kDay, {3600, 5000, 40000, 40001, 150000}, n, n},
      {"the same instant twice", kDay, {43200, 43200}, 6.0, 12.0},
      {"passes outside are left out", kDay, {-1, -7200, kDay, kDay + 10, 43200}, 6.0, 12.0},
      {"unsorted", 2 * kDay, {150000, 3600, 40001, 5000, 40000}, n, n},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const kova::TaiWindow w{t0, t0 + row.length};
    std::vector<double> crossings;
    for (const double o : row.offsets) crossings.push_back(t0 + o);
    kova::ResponseFigures f{-1.0, -1.0};
    ASSERT_TRUE(kova::responseFigures(crossings, w, &f));
    // Midpoint sums are exact for a wait that falls linearly between whole seconds; the
    // longest sampled wait (at whole seconds) falls short of the supremum by at most 1 s.
    double sum = 0.0;
    double longest = 0.0;
    const long seconds = static_cast<long>(row.length);
    for (long k = 0; k < seconds; ++k) {
      sum += waitAt(crossings, w, t0 + k + 0.5);
      longest = std::max(longest, waitAt(crossings, w, t0 + k));
    }
    EXPECT_NEAR(f.meanH, sum / row.length / kHour, 1e-9);
    EXPECT_GE(f.maxH * kHour, longest);
    EXPECT_LE(f.maxH * kHour, longest + 1.0);
    if (!std::isnan(row.meanH)) {
      EXPECT_NEAR(f.meanH, row.meanH, 1e-9);
    }
    if (!std::isnan(row.maxH)) {
      EXPECT_NEAR(f.maxH, row.maxH, 1e-9);
    }
  }
}

TEST(ConditionsResponse, AnEmptyWindowHasNoFigures) {
  kova::ResponseFigures f{-1.0, -2.0};
  EXPECT_FALSE(kova::responseFigures({1.0}, {10.0, 10.0}, &f));
  EXPECT_FALSE(kova::responseFigures({1.0}, {10.0, 5.0}, &f));
  EXPECT_FALSE(kova::responseFigures({}, {0.0, std::numeric_limits<double>::infinity()}, &f));
  EXPECT_FALSE(kova::responseFigures({}, {std::numeric_limits<double>::quiet_NaN(), 5.0}, &f));
  EXPECT_EQ(f.meanH, -1.0);
  EXPECT_EQ(f.maxH, -2.0);
}

std::shared_ptr<const kova::LeapSecondTable> shippedTable() {
  return kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
}

TEST(ConditionsDaysWithPass, CountsTheUtcDaysHoldingACrossing) {
  const auto leaps = shippedTable();
  using date::day;
  using date::month;
  using date::year;
  struct Row {
    const char *what;
    date::year_month_day start, stop;
    std::vector<const char *> crossings;
    int days;
  };
  const Row rows[] = {
      {"none", year{2011} / month{11} / day{15}, year{2011} / month{11} / day{17}, {}, 0},
      {"two on one day, one on the next",
       year{2011} / month{11} / day{15},
       year{2011} / month{11} / day{17},
       {"2011-11-15T02:02:12Z", "2011-11-15T06:55:36Z", "2011-11-16T01:06:30Z"},
       2},
      {"the last fraction of the stop day, not the next day",
       year{2011} / month{11} / day{15},
       year{2011} / month{11} / day{17},
       {"2011-11-17T23:59:59.700000Z", "2011-11-18T00:00:00Z", "2011-11-14T23:59:59Z"},
       1},
      {"either side of midnight",
       year{2011} / month{11} / day{15},
       year{2011} / month{11} / day{17},
       {"2011-11-16T00:00:00.200000Z", "2011-11-15T23:59:59.800000Z"},
       2},
      {"in any order",
       year{2011} / month{11} / day{15},
       year{2011} / month{11} / day{17},
       {"2011-11-17T05:00:00Z", "2011-11-15T05:00:00Z", "2011-11-17T01:00:00Z",
        "2011-11-15T01:00:00Z"},
       2},
      {"days in order, then one before them",
       year{2011} / month{11} / day{14},
       year{2011} / month{11} / day{17},
       {"2011-11-15T01:00:00Z", "2011-11-16T01:00:00Z", "2011-11-17T01:00:00Z",
        "2011-11-14T05:00:00Z", "2011-11-16T03:00:00Z"},
       4},
      {"the leap second is its own day's",
       year{2012} / month{6} / day{30},
       year{2012} / month{7} / day{1},
       {"2012-06-30T23:59:60.500000Z", "2012-07-01T00:00:00.200000Z"},
       2},
      {"only the leap second",
       year{2012} / month{6} / day{30},
       year{2012} / month{7} / day{1},
       {"2012-06-30T23:59:60.500000Z", "2012-06-30T12:00:00Z"},
       1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    kova::TaiWindow w;
    ASSERT_EQ(kova::windowFromDates(*leaps, row.start, row.stop, &w), TIME_OK);
    std::vector<double> crossings;
    for (const char *utc : row.crossings) {
      TaiSeconds t = 0.0;
      ASSERT_EQ(leaps->utcToTai(utc, &t), TIME_OK) << utc;
      crossings.push_back(t);
    }
    int days = -1;
    ASSERT_EQ(kova::daysWithPass(*leaps, crossings, w, &days), TIME_OK);
    EXPECT_EQ(days, row.days);
  }
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  int days = -1;
  EXPECT_EQ(kova::daysWithPass(*missing, {595476139.0}, {595468807.0, 595555207.0}, &days),
            TIME_FAILED);
  EXPECT_EQ(days, -1);
}

}  // namespace
