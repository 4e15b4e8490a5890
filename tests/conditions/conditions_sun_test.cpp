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

namespace {

// The window of the dates, TaiSeconds.
kova::TaiWindow windowOf(const kova::LeapSecondTable &leaps, const char *startUtc,
                         const char *endUtc) {
  return kova::TaiWindow{tai(leaps, startUtc), tai(leaps, endUtc)};
}

}  // namespace

// The ephemeris's estimate against the full computation at random instants over the mission
// and beyond (at random points, the poles and the equator among them, and across the leap
// second of 2012), at the middles of the nodes' spacings where a cubic misses most, and
// through early January, when the sun moves fastest: never farther than the stated bound,
// and the written tenth always the full computation's.
TEST(ConditionsSun, TheEphemerisEstimateStaysWithinItsBoundAndWritesTheFullText) {
  const auto leaps = shippedTable();
  const kova::TaiWindow window = windowOf(*leaps, "1997-12-07T00:00:00Z", "2017-01-01T00:00:00Z");
  const kova::SunEphemeris ephemeris(window);
  struct Instant {
    double lat, lon;
    TaiSeconds tai;
  };
  std::vector<Instant> instants;
  std::mt19937_64 random(24);
  std::uniform_real_distribution<double> when(window.start, window.end);
  std::uniform_real_distribution<double> sine(-1.0, 1.0);  // of the latitude: even on the sphere
  std::uniform_real_distribution<double> longitude(-180.0, 180.0);
  for (int i = 0; i < 12000; ++i) {
    instants.push_back({std::asin(sine(random)) * (180.0 / 3.14159265358979323846),
                        longitude(random), when(random)});
  }
  const double spacing = kova::SunEphemeris::kNodeSpacingS;
  for (double t = window.start + 0.5 * spacing; t < window.end; t += 13.0 * spacing) {
    for (const double lat : {-90.0, -45.0, 0.0, 30.5, 90.0}) instants.push_back({lat, 17.0, t});
  }
  const TaiSeconds january = tai(*leaps, "2013-01-01T00:00:00Z");
  for (double t = january; t < january + 10.0 * 86400.0; t += 3.0 * 3600.0) {
    instants.push_back({51.5, -0.1, t});
  }
  const TaiSeconds leap = tai(*leaps, "2012-06-30T23:59:60Z");
  for (double s = -2.0; s <= 2.0; s += 0.5) instants.push_back({0.0, 0.0, leap + s});

  double worst = 0.0;
  int full = 0;  // instants the estimate leaves to the full computation
  for (const Instant &at : instants) {
    kova::SunSite site;
    ASSERT_TRUE(kova::sunSite(at.lat, at.lon, &site));
    const double exact = kova::sunElevationDeg(at.lat, at.lon, at.tai, *leaps);
    const double estimate = ephemeris.elevationDeg(site, at.tai, *leaps);
    ASSERT_TRUE(std::isfinite(exact) && std::isfinite(estimate)) << at.lat << " " << at.tai;
    worst = std::max(worst, std::fabs(estimate - exact));
    ASSERT_EQ(kova::sunElevationWritten(&ephemeris, &site, at.lat, at.lon, at.tai, *leaps),
              kova::sunElevationRounded(exact))
        << at.lat << " " << at.lon << " " << at.tai;
    if (kova::sunElevationRounded(estimate - kova::kSunEstimateErrorDeg) !=
        kova::sunElevationRounded(estimate + kova::kSunEstimateErrorDeg)) {
      ++full;
    }
  }
  std::printf(
      "largest difference %.3g degree over %zu instants (bound %g); %d left to the full "
      "computation\n",
      worst, instants.size(), kova::kSunEstimateErrorDeg, full);
  EXPECT_LT(worst, kova::kSunEstimateErrorDeg);
  // An interpolation, not the full computation under another name.
  EXPECT_GT(worst, 1e-8);
  // The estimate leaves only instants near a rounding boundary: some 0.4 % of them.
  EXPECT_LT(full, static_cast<int>(instants.size()) / 50);
}

// Where the full elevation lies within a millionth of a degree of a rounding boundary
// (x.x5, the tie included), the estimate cannot tell the side: the written value is the full
// computation's on either side of the boundary and at it. The instants are found by
// bisection on the full elevation as the sun rises or sets through the level.
TEST(ConditionsSun, TheWrittenElevationNearARoundingBoundaryIsTheFullComputations) {
  const auto leaps = shippedTable();
  const kova::TaiWindow window = windowOf(*leaps, "2011-06-01T00:00:00Z", "2011-07-01T00:00:00Z");
  const kova::SunEphemeris ephemeris(window);
  struct Row {
    double lat, lon;
    const char *fromUtc;        // the level is crossed once in the six hours from here
    double level;               // a rounding boundary, degrees
    const char *below, *above;  // the texts just below and just above it
  };
  const Row rows[] = {
      {30.5, -80.5, "2011-06-15T10:00:00Z", 12.35, "12.3", "12.4"},  // morning, rising
      {30.5, -80.5, "2011-06-15T22:00:00Z", -0.05, "-0.1", "0.0"},   // evening, setting
      {30.5, -80.5, "2011-06-15T22:00:00Z", 0.05, "0.0", "0.1"},
      {-33.9, 18.4, "2011-06-20T03:00:00Z", -6.45, "-6.5", "-6.4"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.level);
    kova::SunSite site;
    ASSERT_TRUE(kova::sunSite(row.lat, row.lon, &site));
    const auto full = [&](TaiSeconds t) {
      return kova::sunElevationDeg(row.lat, row.lon, t, *leaps);
    };
    TaiSeconds a = tai(*leaps, row.fromUtc);
    TaiSeconds b = a + 6.0 * 3600.0;
    const bool rising = full(b) > full(a);
    ASSERT_NE((full(a) - row.level > 0.0), (full(b) - row.level > 0.0));
    for (int k = 0; k < 60; ++k) {
      const TaiSeconds m = 0.5 * (a + b);
      ((full(m) > row.level) == rising ? b : a) = m;
    }
    // The sun moves at most a quarter of a degree a minute: a few microseconds from the
    // boundary are a few hundred-millionths of a degree.
    for (const double offset : {-200e-6, -1e-6, 0.0, 1e-6, 200e-6}) {
      const TaiSeconds t = a + offset;
      const double exact = full(t);
      ASSERT_LT(std::fabs(exact - row.level), 1e-6);
      const double estimate = ephemeris.elevationDeg(site, t, *leaps);
      // The bound straddles the boundary: the estimate alone cannot decide.
      EXPECT_NE(kova::sunElevationRounded(estimate - kova::kSunEstimateErrorDeg),
                kova::sunElevationRounded(estimate + kova::kSunEstimateErrorDeg));
      const double written =
          kova::sunElevationWritten(&ephemeris, &site, row.lat, row.lon, t, *leaps);
      EXPECT_EQ(written, kova::sunElevationRounded(exact)) << offset;
      EXPECT_EQ(kova::sunElevationText(written), kova::sunElevationText(exact)) << offset;
      if (exact != row.level) {
        EXPECT_EQ(kova::sunElevationText(written), exact < row.level ? row.below : row.above)
            << offset;
      }
    }
  }
}

// Outside its window, without nodes, without a site or without an ephemeris the full
// computation answers; bad values are refused as sunElevationDeg refuses them.
TEST(ConditionsSun, TheWrittenElevationFallsBackToTheFullComputation) {
  const auto leaps = shippedTable();
  const kova::TaiWindow window = windowOf(*leaps, "2011-06-01T00:00:00Z", "2011-07-01T00:00:00Z");
  const kova::SunEphemeris ephemeris(window);
  const kova::SunEphemeris empty(kova::TaiWindow{0.0, std::nan("")});
  const kova::SunEphemeris huge(kova::TaiWindow{0.0, 1e18});
  kova::SunSite site;
  ASSERT_TRUE(kova::sunSite(30.5, -80.5, &site));
  const double nan = std::nan("");
  const TaiSeconds inside = tai(*leaps, "2011-06-15T12:34:56Z");
  const TaiSeconds outside = tai(*leaps, "2011-09-15T12:34:56Z");
  EXPECT_TRUE(std::isfinite(ephemeris.elevationDeg(site, inside, *leaps)));
  EXPECT_TRUE(std::isnan(ephemeris.elevationDeg(site, outside, *leaps)));
  EXPECT_TRUE(std::isnan(ephemeris.elevationDeg(site, nan, *leaps)));
  EXPECT_TRUE(std::isnan(empty.elevationDeg(site, inside, *leaps)));
  EXPECT_TRUE(std::isnan(huge.elevationDeg(site, inside, *leaps)));
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  EXPECT_TRUE(std::isnan(ephemeris.elevationDeg(site, inside, *missing)));
  struct Row {
    const kova::SunEphemeris *ephemeris;
    const kova::SunSite *site;
    double lat;
    TaiSeconds tai;
  };
  const Row rows[] = {
      {&ephemeris, &site, 30.5, inside},   {&ephemeris, &site, 30.5, outside},
      {&empty, &site, 30.5, inside},       {nullptr, &site, 30.5, inside},
      {&ephemeris, nullptr, 30.5, inside}, {&ephemeris, nullptr, 91.0, inside},
      {&ephemeris, &site, 30.5, nan},
  };
  for (const Row &row : rows) {
    const double exact =
        kova::sunElevationRounded(kova::sunElevationDeg(row.lat, -80.5, row.tai, *leaps));
    const double written =
        kova::sunElevationWritten(row.ephemeris, row.site, row.lat, -80.5, row.tai, *leaps);
    if (std::isnan(exact)) {
      EXPECT_TRUE(std::isnan(written)) << row.lat << " " << row.tai;
    } else {
      EXPECT_EQ(written, exact) << row.lat << " " << row.tai;
    }
  }
  EXPECT_FALSE(kova::sunSite(90.5, 0.0, &site));
  EXPECT_FALSE(kova::sunSite(0.0, std::nan(""), &site));
}
