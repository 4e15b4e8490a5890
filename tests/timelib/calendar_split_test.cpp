// QTK_TD_JulianDateSplit: normal form of a two-part Julian date.
#include <gtest/gtest.h>

#include "qtk_time.h"

namespace {

struct SplitRow {
  double in0;
  double in1;
  double out0;
  double out1;
};

}  // namespace

TEST(JulianDateSplit, BringsAnyPairToAMidnightAndAFractionInZeroToOne) {
  const SplitRow rows[] = {
      {2451545.0, 0.25, 2451544.5, 0.75},
      {0.25, 2451545.0, 2451544.5, 0.75},  // larger element becomes the day part
      {2451545.5, 0.0, 2451545.5, 0.0},
      {2451545.75, 0.0, 2451545.5, 0.25},
      {2451545.5, -0.25, 2451544.5, 0.75},
      {2451545.5, 2.25, 2451547.5, 0.25},
      {2451545.5, -2.25, 2451542.5, 0.75},
      {2451544.5, 1.0, 2451545.5, 0.0},
      {2451545.5, -1e-20, 2451545.5, 0.0},  // tiny negative fraction dropped, no borrow
      {2451545.0, 0.5, 2451545.5, 0.0},
      {2400000.5, 51544.0, 2451544.5, 0.0},  // a Modified Julian Date split
      {2451545.5, 0.999, 2451545.5, 0.999},
  };
  for (const SplitRow &row : rows) {
    const double in[2] = {row.in0, row.in1};
    double out[2] = {-1.0, -1.0};
    double *result = QTK_TD_JulianDateSplit(in, out);
    EXPECT_EQ(result, out);
    EXPECT_DOUBLE_EQ(out[0], row.out0) << row.in0 << " + " << row.in1;
    EXPECT_DOUBLE_EQ(out[1], row.out1) << row.in0 << " + " << row.in1;
  }
}

TEST(JulianDateSplit, WorksInPlace) {
  double pair[2] = {0.25, 2451545.0};
  QTK_TD_JulianDateSplit(pair, pair);
  EXPECT_DOUBLE_EQ(pair[0], 2451544.5);
  EXPECT_DOUBLE_EQ(pair[1], 0.75);
}

TEST(JulianDateSplit, KeepsTheSumAndGivesANormalFormForAnInstantGivenAsOneNumber) {
  // A Julian date given whole in the first element, at quarter-day steps over 40 years.
  for (int k = 0; k < 4 * 366 * 40; ++k) {
    const double jd = 2448988.5 + 0.25 * k + 0.1;
    const double in[2] = {jd, 0.0};
    double out[2];
    QTK_TD_JulianDateSplit(in, out);
    ASSERT_EQ(out[0] - static_cast<double>(static_cast<long long>(out[0])), 0.5) << jd;
    ASSERT_GE(out[1], 0.0) << jd;
    ASSERT_LT(out[1], 1.0) << jd;
    ASSERT_NEAR(out[0] + out[1], jd, 1e-9) << jd;
  }
}
