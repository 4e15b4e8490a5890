// Tests of BNDgetBVal against the geometry it solves: a track point on the equator, and the
// clamped cases of an edge that never reaches the latitude.

#include "bnd_swath.h"

#include <gtest/gtest.h>

namespace {

constexpr double kRadPerDeg = 0.017453292;
constexpr float kInclination = 34.968f;  // degrees
constexpr float kPeriod = 5478.8f;       // seconds
constexpr float kPrecession = -0.431f;   // degrees per orbit
constexpr float kEarthRate = 0.004178f;  // degrees per second

float rad(double deg) { return static_cast<float>(kRadPerDeg * deg); }

struct Row {
  const char *what;
  double bDeg;  // side PX, degrees
  double cDeg;  // side NX (colatitude), degrees
  double expected;
};

// On the ground track itself (b = 90) at the equator (c = 90) the node lies a quarter orbit
// before the maximum-latitude point and 90 degrees of star-frame longitude west of it; the
// Earth turns east for a quarter period meanwhile and the plane precesses a quarter of its
// per-orbit rate. An edge that cannot reach the latitude clamps to a half orbit (south) or
// to nothing (north).
const Row kRows[] = {
    {"track at the equator", 90.0, 90.0, 90.0 - 0.004178 * 5478.8 / 4.0 + -0.431 / 4.0},
    {"southern edge, latitude 60 S out of reach", 91.0, 150.0,
     180.0 - 0.004178 * 5478.8 / 2.0 + -0.431 / 2.0},
    {"northern edge, latitude 60 N out of reach", 89.0, 30.0, 0.0},
};

TEST(BNDgetBVal, MatchesTheOrbitGeometryAndClampsUnreachableLatitudes) {
  for (const Row &row : kRows) {
    float result = -1.0f;
    BNDgetBVal(&result, rad(kInclination), rad(row.bDeg), rad(row.cDeg), kPeriod, kPrecession,
               kEarthRate);
    EXPECT_NEAR(row.expected, result, 1e-4) << row.what;
  }
}

}  // namespace
