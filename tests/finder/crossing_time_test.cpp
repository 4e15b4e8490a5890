// timeVSRLon: the crossing-time polynomial and its module-level variables.
#include "finder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Checks timeVSRLon against known values, at zero, for the variables it leaves behind, and for
// steady growth over the interval. Results are compared as seven-digit text, which %.7g gives
// without trailing zeros, so 34.978 stands for 34.97800.
std::string sevenSignificant(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return text;
}

TEST(TimeVSRLon, KnownRelativeLongitudesGiveTheirMinutes) {
  const struct {
    float relativeLongitude;  // degrees
    const char *minutes;      // seven significant digits
  } cases[] = {
      {-180.0f, "-3.336921"}, {-90.0f, "20.90294"}, {-45.0f, "34.978"},   {0.0f, "45.62945"},
      {45.0f, "56.28264"},    {90.0f, "70.36062"},  {180.0f, "94.59266"},
  };
  for (const auto &c : cases) {
    const float minutes = timeVSRLon(c.relativeLongitude);
    EXPECT_EQ(sevenSignificant(minutes), c.minutes) << "x = " << c.relativeLongitude;
    EXPECT_EQ(polynomial::time, minutes) << "x = " << c.relativeLongitude;
  }
}

TEST(TimeVSRLon, ZeroGivesTheConstantTermInSinglePrecision) {
  EXPECT_EQ(timeVSRLon(0.0f), static_cast<float>(45.629448));
}

TEST(TimeVSRLon, LeavesTheArgumentAndItsPowersInTheModuleVariables) {
  // Powers of -2 are exact in binary, so equality is fair, and the alternating signs reveal
  // swapped odd and even powers.
  timeVSRLon(-2.0f);
  EXPECT_EQ(polynomial::xrlon, -2.0);
  EXPECT_EQ(polynomial::xrlon2, 4.0);
  EXPECT_EQ(polynomial::xrlon3, -8.0);
  EXPECT_EQ(polynomial::xrlon4, 16.0);
  EXPECT_EQ(polynomial::xrlon5, -32.0);
  EXPECT_EQ(polynomial::xrlon6, 64.0);
  EXPECT_EQ(polynomial::xrlon7, -128.0);
  EXPECT_EQ(polynomial::xrlon8, 256.0);
  EXPECT_EQ(polynomial::xrlon9, -512.0);
  // The argument is widened from single precision, not re-read as a decimal.
  timeVSRLon(0.1f);
  EXPECT_EQ(polynomial::xrlon, static_cast<double>(0.1f));
}

TEST(TimeVSRLon, RisesOverTheWholeLongitudeInterval) {
  float previous = timeVSRLon(-180.0f);
  // Counting in whole tenths avoids the rounding drift of adding 0.1 repeatedly, and the last step
  // is exactly 180.
  for (int tenth = -1799; tenth <= 1800; ++tenth) {
    const float x = static_cast<float>(tenth) / 10.0f;
    const float minutes = timeVSRLon(x);
    ASSERT_GT(minutes, previous) << "x = " << x;
    previous = minutes;
  }
}

}  // namespace
