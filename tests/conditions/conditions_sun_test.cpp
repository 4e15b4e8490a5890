// The sun's elevation against facts of the sky that need no ephemeris: the noon elevation at
// a solstice, the sun at the pole standing at its declination, the polar night and the
// midnight sun through whole days, day and night on the equator; the same meridian given
// three ways; and the values that cannot be used. (sun_check.py compares a table of sites
// and instants with an independent computation.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kova_conditions.h"

namespace {

std::shared_ptr<const kova::LeapSecondTable> shippedTable() {
  return kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
}

TaiSeconds tai(const kova::LeapSecondTable &leaps, const char *utc) {
  TaiSeconds t = 0.0;
  EXPECT_EQ(leaps.utcToTai(utc, &t), TIME_OK) << utc;
  return t;
}

// The sun's declination at the solstices of 2012 (June 20 23:09 UTC, December 21 11:12 UTC):
// the obliquity, 23.4375 degrees.
constexpr double kSolsticeDeclination = 23.4375;

TEST(ConditionsSun, TheHighestSunOfASolsticeStandsAtNinetyLessTheLatitudeFromTheDeclination) {
  const auto leaps = shippedTable();
  struct Row {
    double latitude, longitude;
    const char *noonUtc;  // local noon, roughly: the highest sun is sought within an hour
    double declination;
  };
  const Row rows[] = {
      {0.0, 0.0, "2012-06-20T12:00:00Z", kSolsticeDeclination},
      {51.48, 0.0, "2012-06-20T12:00:00Z", kSolsticeDeclination},
      {-33.9, 18.4, "2012-06-20T10:46:00Z", kSolsticeDeclination},
      {23.4375, -90.0, "2012-06-20T18:00:00Z", kSolsticeDeclination},  // the sun overhead
      {60.0, 150.0, "2012-12-21T02:00:00Z", -kSolsticeDeclination},
      {-45.0, -75.0, "2012-12-21T17:00:00Z", -kSolsticeDeclination},
      {-23.4375, 0.0, "2012-12-21T12:00:00Z", -kSolsticeDeclination},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::to_string(row.latitude) + " " + row.noonUtc);
    const TaiSeconds noon = tai(*leaps, row.noonUtc);
    double highest = -90.0;
    for (int s = -3600; s <= 3600; s += 5) {
      highest =
          std::max(highest, kova::sunElevationDeg(row.latitude, row.longitude, noon + s, *leaps));
    }
    EXPECT_NEAR(highest, 90.0 - std::fabs(row.latitude - row.declination), 0.02);
  }
}

TEST(ConditionsSun, AtThePoleTheSunStandsAtItsDeclinationWhateverTheMeridian) {
  const auto leaps = shippedTable();
  const TaiSeconds june = tai(*leaps, "2012-06-20T23:09:00Z");
  const TaiSeconds december = tai(*leaps, "2012-12-21T11:12:00Z");
  for (const double lon : {0.0, 90.0, -135.0, 179.9}) {
    SCOPED_TRACE(lon);
    EXPECT_NEAR(kova::sunElevationDeg(90.0, lon, june, *leaps), kSolsticeDeclination, 0.01);
    EXPECT_NEAR(kova::sunElevationDeg(-90.0, lon, june, *leaps), -kSolsticeDeclination, 0.01);
    EXPECT_NEAR(kova::sunElevationDeg(90.0, lon, december, *leaps), -kSolsticeDeclination, 0.01);
    EXPECT_NEAR(kova::sunElevationDeg(-90.0, lon, december, *leaps), kSolsticeDeclination, 0.01);
  }
}

TEST(ConditionsSun, PolarNightAndMidnightSunHoldAllDay) {
  const auto leaps = shippedTable();
  struct Row {
    double latitude, longitude;
    const char *dayStartUtc;
    bool up;  // the sun above the horizon all day, or below it all day
  };
  const Row rows[] = {
      {78.22, 15.65, "2011-12-21T00:00:00Z", false},    // polar night, Svalbard
      {-77.85, 166.67, "2012-06-21T00:00:00Z", false},  // polar night, Ross Island
      {78.22, 15.65, "2012-06-21T00:00:00Z", true},     // midnight sun
      {-77.85, 166.67, "2011-12-21T00:00:00Z", true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::to_string(row.latitude) + " " + row.dayStartUtc);
    const TaiSeconds start = tai(*leaps, row.dayStartUtc);
    for (int minute = 0; minute < 24 * 60; minute += 10) {
      const double e =
          kova::sunElevationDeg(row.latitude, row.longitude, start + minute * 60.0, *leaps);
      if (row.up) {
        EXPECT_GT(e, 0.0) << minute;
      } else {
        EXPECT_LT(e, 0.0) << minute;
      }
    }
  }
}

TEST(ConditionsSun, TheEquatorHasItsSunOverheadAtNoonAndUnderfootAtMidnight) {
  const auto leaps = shippedTable();
  // The March equinox of 2011: 2011-03-20T23:21 UTC.
  EXPECT_GT(kova::sunElevationDeg(0.0, 0.0, tai(*leaps, "2011-03-21T12:07:00Z"), *leaps), 89.5);
  EXPECT_LT(kova::sunElevationDeg(0.0, 0.0, tai(*leaps, "2011-03-21T00:07:00Z"), *leaps), -89.5);
  EXPECT_GT(kova::sunElevationDeg(0.0, 180.0, tai(*leaps, "2011-03-21T00:07:00Z"), *leaps), 89.5);
}

TEST(ConditionsSun, OneMeridianGivenThreeWaysGivesOneElevation) {
  const auto leaps = shippedTable();
  const TaiSeconds t = tai(*leaps, "2011-11-19T23:02:05Z");
  const double e = kova::sunElevationDeg(30.5, -80.5, t, *leaps);
  EXPECT_NEAR(kova::sunElevationDeg(30.5, 279.5, t, *leaps), e, 1e-9);
  EXPECT_NEAR(kova::sunElevationDeg(30.5, -440.5, t, *leaps), e, 1e-9);
}

TEST(ConditionsSun, ValuesThatCannotBeUsedGiveNaN) {
  const auto leaps = shippedTable();
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const TaiSeconds t = 595476139.0;
  EXPECT_TRUE(std::isnan(kova::sunElevationDeg(90.0001, 0.0, t, *leaps)));
  EXPECT_TRUE(std::isnan(kova::sunElevationDeg(-91.0, 0.0, t, *leaps)));
  EXPECT_TRUE(std::isnan(kova::sunElevationDeg(nan, 0.0, t, *leaps)));
  EXPECT_TRUE(std::isnan(kova::sunElevationDeg(0.0, inf, t, *leaps)));
  EXPECT_TRUE(std::isnan(kova::sunElevationDeg(0.0, 0.0, nan, *leaps)));
  EXPECT_TRUE(std::isnan(kova::sunElevationDeg(0.0, 0.0, t, *missing)));
  EXPECT_FALSE(std::isnan(kova::sunElevationDeg(0.0, 0.0, t, *leaps)));
}

TEST(ConditionsSun, TheElevationIsWrittenToOneDecimalWithoutANegativeZero) {
  struct Row {
    double elevation;
    const char *text;
  };
  const Row rows[] = {
      {-8.6845029900592898, "-8.7"},
      {12.0, "12.0"},
      {89.96, "90.0"},
      {-90.0, "-90.0"},
      {0.04, "0.0"},
      {-0.04, "0.0"},
      {-0.0, "0.0"},
      {-0.06, "-0.1"},
      {0.25, "0.2"},  // a tie as the binary value has it
      {std::numeric_limits<double>::quiet_NaN(), ""},
      {std::numeric_limits<double>::infinity(), ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.elevation);
    EXPECT_EQ(kova::sunElevationText(row.elevation), row.text);
  }
}

// The fixed text with one decimal is printf's "%.1f" of the same double: random values of
// every magnitude an elevation takes, the ties of the binary values (x.x5 exactly, and the
// odd multiples of 1/64 and 1/128 near them), and their neighbours one ulp away.
TEST(ConditionsSun, TheWrittenElevationIsPrintfsOneDecimalText) {
  std::vector<double> values;
  std::mt19937_64 random(20270102);
  std::uniform_real_distribution<double> degrees(-90.0, 90.0);
  std::uniform_real_distribution<double> near(-0.2, 0.2);
  for (int i = 0; i < 200000; ++i) values.push_back(degrees(random));
  for (int i = 0; i < 50000; ++i) values.push_back(near(random));
  for (int k = -90 * 128; k <= 90 * 128; ++k) {
    const double tie = k / 128.0;  // 0.25, 0.75, 0.125 ...: exact binary ties among them
    values.insert(values.end(), {tie, std::nextafter(tie, -100.0), std::nextafter(tie, 100.0)});
  }
  for (int k = -900; k <= 900; ++k) values.push_back(k / 10.0 + 0.05);
  int mismatches = 0;
  for (const double v : values) {
    char expected[328];
    std::snprintf(expected, sizeof expected, "%.1f", v);
    std::string text = expected;
    if (text == "-0.0") text = "0.0";
    if (kova::sunElevationText(v) != text) {
      ADD_FAILURE() << "value " << std::hexfloat << v << ": " << kova::sunElevationText(v)
                    << " against printf's " << text;
      if (++mismatches == 10) break;
    }
    // The value read back is the text's.
    ASSERT_EQ(kova::sunElevationRounded(v), std::strtod(text.c_str(), nullptr)) << text;
  }
  EXPECT_TRUE(std::isnan(kova::sunElevationRounded(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_FALSE(std::signbit(kova::sunElevationRounded(-0.04)));
}

}  // namespace

// The hour's shared state gives the elevation within its bound at every point and at every
// instant of the half hour either side, over the span of the data, at both ends of the
// Earth's orbit (early January, when the sun moves fastest across the sky, and July) and
// across a leap second; farther from its instant the state is refused.
TEST(ConditionsSun, TheSharedStateGivesTheElevationWithinItsBound) {
  const auto leaps = shippedTable();
  const char *const instants[] = {"1998-01-03T12:00:00Z", "2004-07-04T00:00:00Z",
                                  "2012-06-30T23:50:00Z", "2013-01-02T06:30:00Z",
                                  "2015-12-31T18:00:00Z"};
  double worst = 0.0;
  for (const char *utc : instants) {
    SCOPED_TRACE(utc);
    const TaiSeconds middle = tai(*leaps, utc);
    kova::SunSlowState state;
    ASSERT_TRUE(kova::sunSlowState(middle, &state));
    for (double offset = -kova::kSunStateReachS; offset <= kova::kSunStateReachS; offset += 450.0) {
      for (double lat = -90.0; lat <= 90.0; lat += 22.5) {
        for (double lon = -180.0; lon < 180.0; lon += 45.0) {
          const double full = kova::sunElevationDeg(lat, lon, middle + offset, *leaps);
          kova::SunSite site;
          ASSERT_TRUE(kova::sunSite(lat, lon, &site));
          const double near = kova::sunElevationNearDeg(state, site, middle + offset, *leaps);
          ASSERT_TRUE(std::isfinite(full) && std::isfinite(near));
          worst = std::max(worst, std::fabs(near - full));
        }
      }
    }
    // At its own instant the state is the full computation but for the order of the steps.
    kova::SunSite site;
    ASSERT_TRUE(kova::sunSite(30.5, -80.5, &site));
    EXPECT_NEAR(kova::sunElevationNearDeg(state, site, middle, *leaps),
                kova::sunElevationDeg(30.5, -80.5, middle, *leaps), 1e-9);
    EXPECT_TRUE(std::isnan(
        kova::sunElevationNearDeg(state, site, middle + kova::kSunStateReachS + 1.0, *leaps)));
  }
  // The sun moves at most 0.0213 degree in half an hour: the bound has room to spare.
  EXPECT_LT(worst, 0.025);
  EXPECT_GT(worst, 0.005);  // the state is not the instant's: the test measures a real offset
  EXPECT_LT(worst, kova::kSunNearErrorDeg);
  kova::SunSlowState state;
  EXPECT_FALSE(kova::sunSlowState(std::nan(""), &state));
  kova::SunSite site;
  EXPECT_FALSE(kova::sunSite(90.5, 0.0, &site));
  EXPECT_FALSE(kova::sunSite(0.0, std::nan(""), &site));
}
