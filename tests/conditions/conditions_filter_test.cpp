// The filter: windows of the clock at their limits, the conditions on constructed passes,
// and the clock itself against the ISO text of the same instants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "kova_conditions.h"

namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(ConditionsTimeWindow, HoldsItsStartAndNotItsEnd) {
  struct Row {
    int start, end;  // minutes
    double second;   // of the day
    bool holds;
  };
  const Row rows[] = {
      {360, 1080, 21599.999, false}, {360, 1080, 21600.0, true},  {360, 1080, 43200.0, true},
      {360, 1080, 64799.999, true},  {360, 1080, 64800.0, false}, {360, 1080, 86400.5, false},
      {1320, 120, 79199.0, false},   {1320, 120, 79200.0, true},  {1320, 120, 86399.0, true},
      {1320, 120, 86400.5, true},  // the leap second 23:59:60 ends its day
      {1320, 120, 0.0, true},        {1320, 120, 7199.999, true}, {1320, 120, 7200.0, false},
      {1320, 120, 43200.0, false},   {1080, 0, 86399.0, true},    {1080, 0, 86400.0, true},
      {1080, 0, 0.0, false},         {1080, 0, 64800.0, true},    {0, 360, 0.0, true},
      {0, 360, 86400.0, false},      {0, 360, kNan, false},       {1320, 120, kNan, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(kova::timeWindowText({row.start, row.end}) + " at " + std::to_string(row.second));
    EXPECT_EQ(kova::timeWindowHolds({row.start, row.end}, row.second), row.holds);
  }
}

TEST(ConditionsTimeWindow, WindowsEndToEndShareNoSecondAndCoverTheDay) {
  const kova::TimeWindow day{360, 1080};
  const kova::TimeWindow night{1080, 360};
  for (int s = 0; s <= 86400; ++s) {
    EXPECT_NE(kova::timeWindowHolds(day, s), kova::timeWindowHolds(night, s)) << s;
  }
}

TEST(ConditionsFilter, EachConditionDecidesOnItsOwnValue) {
  using kova::Segment;
  const kova::TimeWindow night{1080, 360};
  const kova::TimeWindow office{480, 1020};
  struct Row {
    const char *what;
    kova::PassConditions conditions;
    Segment segment;
    double lmst, ut, sun;
    bool meets;
  };
  const Row rows[] = {
      {"no condition, no sun", {}, Segment::kAscending, 0.0, 0.0, kNan, true},
      {"descending wanted",
       {Segment::kDescending, {}, {}, {}, {}},
       Segment::kAscending,
       0,
       0,
       0,
       false},
      {"descending met",
       {Segment::kDescending, {}, {}, {}, {}},
       Segment::kDescending,
       0,
       0,
       0,
       true},
      {"ascending met", {Segment::kAscending, {}, {}, {}, {}}, Segment::kAscending, 0, 0, 0, true},
      {"lmst at night", {{}, night, {}, {}, {}}, Segment::kAscending, 23 * 3600.0, 0, 0, true},
      {"lmst at noon", {{}, night, {}, {}, {}}, Segment::kAscending, 12 * 3600.0, 0, 0, false},
      {"lmst at the window's end",
       {{}, night, {}, {}, {}},
       Segment::kAscending,
       6 * 3600.0,
       0,
       0,
       false},
      {"ut in office hours", {{}, {}, office, {}, {}}, Segment::kAscending, 0, 9 * 3600.0, 0, true},
      {"ut after hours",
       {{}, {}, office, {}, {}},
       Segment::kAscending,
       9 * 3600.0,
       17 * 3600.0,
       0,
       false},
      {"sun above 0 at 0", {{}, {}, {}, 0.0, {}}, Segment::kAscending, 0, 0, 0.0, false},
      {"sun above 0 at 0.01", {{}, {}, {}, 0.0, {}}, Segment::kAscending, 0, 0, 0.01, true},
      {"sun below -6 at -6", {{}, {}, {}, {}, -6.0}, Segment::kAscending, 0, 0, -6.0, false},
      {"sun below -6 at -18", {{}, {}, {}, {}, -6.0}, Segment::kAscending, 0, 0, -18.0, true},
      {"sun bound, no elevation", {{}, {}, {}, -90.0, {}}, Segment::kAscending, 0, 0, kNan, false},
      {"twilight band", {{}, {}, {}, -18.0, -6.0}, Segment::kDescending, 0, 0, -12.0, true},
      {"everything met",
       {Segment::kDescending, night, office, -90.0, 90.0},
       Segment::kDescending,
       2 * 3600.0,
       10 * 3600.0,
       -40.0,
       true},
      {"everything but the ut",
       {Segment::kDescending, night, office, -90.0, 90.0},
       Segment::kDescending,
       2 * 3600.0,
       20 * 3600.0,
       -40.0,
       false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(kova::passMeetsConditions(row.conditions, row.segment, row.lmst, row.ut, row.sun),
              row.meets);
  }
}

std::shared_ptr<const kova::LeapSecondTable> shippedTable() {
  return kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
}

// hh * 3600 + mm * 60 + ss of the ISO text of an instant, rounded to the second.
int textSecond(const kova::LeapSecondTable &leaps, double tai) {
  char text[64] = {};
  const int status = leaps.taiToUtc(tai + 0.5, text);
  EXPECT_TRUE(status == TIME_OK || status == TIME_PREDICTED_LEAPS) << tai;
  return std::atoi(text + 11) * 3600 + std::atoi(text + 14) * 60 + std::atoi(text + 17);
}

TEST(ConditionsClock, SecondOfDayIsTheIsoTextsClock) {
  const auto leaps = shippedTable();
  ASSERT_EQ(leaps->status(), TIME_OK);
  struct Around {
    const char *utc;
  };
  // Midnights (one with a leap second before it), a crossing of the shipped data and the
  // start of the time scale; around each, instants every 0.125 s and at half seconds.
  const Around centres[] = {{"2011-11-15T00:00:00Z"}, {"2012-07-01T00:00:00Z"},
                            {"2015-07-01T00:00:00Z"}, {"2011-11-15T02:02:12Z"},
                            {"1993-01-01T00:00:00Z"}, {"2030-01-01T12:00:00Z"}};
  for (const Around &c : centres) {
    TaiSeconds centre = 0.0;
    ASSERT_EQ(leaps->utcToTai(c.utc, &centre), TIME_OK) << c.utc;
    for (int k = -24; k <= 24; ++k) {
      for (const double offset : {k * 0.125, k + 0.5, k + 0.4999995, k + 0.5000005}) {
        const double tai = centre + offset;
        int second = -1;
        const int status = kova::utcSecondOfDay(*leaps, tai, &second);
        ASSERT_TRUE(status == TIME_OK || status == TIME_PREDICTED_LEAPS) << tai;
        EXPECT_EQ(second, textSecond(*leaps, tai)) << c.utc << " + " << offset;
      }
    }
  }
  TaiSeconds leap = 0.0;
  ASSERT_EQ(leaps->utcToTai("2012-06-30T23:59:60.200000Z", &leap), TIME_OK);
  int second = -1;
  EXPECT_EQ(kova::utcSecondOfDay(*leaps, leap, &second), TIME_OK);
  EXPECT_EQ(second, 86400);
}

TEST(ConditionsClock, LocalMeanSolarTimeOfAPassIsItsShiftedClock) {
  const auto leaps = shippedTable();
  // The first crossing of locatePasses 2011 11 15 .. at 28.5 -80.6: lmst 20:39:48.
  const double crossing = 595476139.0700165;
  int second = -1;
  ASSERT_EQ(kova::utcSecondOfDay(*leaps, kova::localMeanSolarTai(-80.6f, crossing), &second),
            TIME_OK);
  EXPECT_EQ(second, 20 * 3600 + 39 * 60 + 48);
  ASSERT_EQ(kova::utcSecondOfDay(*leaps, crossing, &second), TIME_OK);
  EXPECT_EQ(second, 2 * 3600 + 2 * 60 + 12);  // 2011-11-15T02:02:12Z
}

TEST(ConditionsClock, InstantsTheTableCannotTakeAreRefused) {
  const auto leaps = shippedTable();
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  int second = 77;
  EXPECT_EQ(kova::utcSecondOfDay(*missing, 595476139.0, &second), TIME_FAILED);
  EXPECT_EQ(kova::utcSecondOfDay(*leaps, kNan, &second), TIME_FAILED);
  EXPECT_EQ(kova::utcSecondOfDay(*leaps, std::numeric_limits<double>::infinity(), &second),
            TIME_FAILED);
  EXPECT_EQ(second, 77);
}

}  // namespace
