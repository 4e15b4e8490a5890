// The shipped leap-second table against ERFA's own TAI-UTC history (eraDat), an
// independently kept source of the same facts, from 1961 to 2026.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

constexpr double kOneSecond = 1.1574074074074073e-05;  // days
constexpr double kDrift1972 = 2441317.5;  // 1972-01-01: whole seconds, no drift, from here on

// The table holds A, B and C in single precision: 1.4228180 becomes 1.42281794548, and a
// float rate over a few thousand days adds as much again, so before 1972 the two sources
// agree to a few 1e-7 s. From 1972 on TAI-UTC is a whole number of seconds and exact.
constexpr double kDriftTolerance = 5e-7;

struct Compared {
  double ours;
  double erfa;
};

// TAI-UTC at fraction fd of the UTC day that begins at Julian date midnight.
Compared compareAt(double midnight, double fd) {
  int iy = 0;
  int im = 0;
  int id = 0;
  double dayFraction = 0.0;
  EXPECT_EQ(eraJd2cal(midnight, 0.0, &iy, &im, &id, &dayFraction), 0);
  Compared c{0.0, 0.0};
  EXPECT_GE(eraDat(iy, im, id, fd, &c.erfa), 0) << iy << "-" << im << "-" << id;
  double last = 0.0;
  double next = 0.0;
  char word[10];
  const JulianDatePair date = {midnight, fd};
  EXPECT_EQ(QTK_TD_LeapSec(date, &c.ours, &last, &next, word), TIME_OK);
  return c;
}

TEST(ErfaLeapSec, TaiMinusUtcAgreesWithEraDatOnEveryDayFrom1961To2026) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  double start = 0.0;
  double end = 0.0;
  double z = 0.0;
  eraCal2jd(1961, 1, 1, &z, &start);
  eraCal2jd(2027, 1, 1, &z, &end);
  start += z;
  end += z;
  double worstBefore1972 = 0.0;
  int days = 0;
  for (double midnight = start; midnight < end; midnight += 1.0) {
    for (const double fd : {0.0, 0.5}) {
      const Compared c = compareAt(midnight, fd);
      if (midnight < kDrift1972) {
        worstBefore1972 = std::fmax(worstBefore1972, std::fabs(c.ours - c.erfa));
        ASSERT_NEAR(c.ours, c.erfa, kDriftTolerance) << "JD " << midnight + fd;
      } else {
        ASSERT_EQ(c.ours, c.erfa) << "JD " << midnight + fd;
      }
    }
    ++days;
  }
  EXPECT_EQ(days, 24106);           // 66 years, 16 of them leap years
  EXPECT_GT(worstBefore1972, 0.0);  // the single-precision storage does show before 1972
  ::testing::Test::RecordProperty("largest_difference_before_1972_s",
                                  std::to_string(worstBefore1972));
}

TEST(ErfaLeapSec, EveryStepTakesEffectAtTheSameMidnightAsInEraDat) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  // Every entry begins on the first of a month: compare the last second of the month
  // before with the first second of the month, from February 1961 to January 2027.
  int steps = 0;
  for (int k = 1; k <= 66 * 12; ++k) {  // the months after January 1961
    const int year = 1961 + k / 12;
    const int month = k % 12 + 1;
    double m0 = 0.0;
    double m1 = 0.0;
    eraCal2jd(year, month, 1, &m0, &m1);
    const double midnight = m0 + m1;
    SCOPED_TRACE(midnight);
    const Compared before = compareAt(midnight - 1.0, 1.0 - kOneSecond);
    const Compared after = compareAt(midnight, 0.0);
    const double erfaStep = after.erfa - before.erfa;
    const double ourStep = after.ours - before.ours;
    EXPECT_NEAR(ourStep, erfaStep, 2 * kDriftTolerance);
    if (std::fabs(erfaStep) > 0.01) {
      ++steps;
    }
  }
  // 40 entries follow the first; 3 of them (1962, 1964 and 1966: new rates only) leave
  // TAI-UTC continuous. The other 37: 10 steps of 0.05 to 0.11 s up to 1972-01-01 (which
  // took it by 0.107758 s to 10 s), then the 27 leap seconds.
  EXPECT_EQ(steps, 37);
}

}  // namespace
