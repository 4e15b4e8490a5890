// The crossing's arithmetic without branches (search_inline.h) against its definition: the
// relative longitude written with branches as the search has always computed it, and the
// crossing instant through the routines, compared to the bit over a sweep that holds every
// awkward value (the corrections' thresholds and their neighbours, signed zeros, NaN,
// infinities), one at a time and in a loop over arrays as the point searcher makes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "pass_search.h"
#include "search_inline.h"

namespace {

// The definition: 360 added below -180, then subtracted above 180, under branches.
float relativeByBranches(float longitude, float lonMaxLat) {
  float relative = longitude - lonMaxLat;
  if (relative < -180.0f) relative = relative + 360.0f;
  if (relative > 180.0f) relative = relative - 360.0f;
  return relative;
}

std::uint32_t bitsOf(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

std::uint64_t bitsOf(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Values around every threshold the arithmetic meets, with their float neighbours.
std::vector<float> awkwardValues() {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> v = {0.0f,
                          -0.0f,
                          180.0f,
                          -180.0f,
                          360.0f,
                          -360.0f,
                          540.0f,
                          -540.0f,
                          90.0f,
                          -90.0f,
                          179.9f,
                          -179.9f,
                          1e-30f,
                          -1e-30f,
                          inf,
                          -inf,
                          1e30f,
                          -1e30f,
                          std::numeric_limits<float>::quiet_NaN()};
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    v.push_back(std::nextafter(v[i], inf));
    v.push_back(std::nextafter(v[i], -inf));
  }
  for (int k = -720; k <= 720; ++k) v.push_back(0.5f * static_cast<float>(k) + 0.1f);
  return v;
}

TEST(CrossingArithmetic, RelativeLongitudeIsTheBranchesValueToTheBit) {
  const std::vector<float> values = awkwardValues();
  int compared = 0;
  for (float longitude : values) {
    for (float lonMaxLat : values) {
      const float want = relativeByBranches(longitude, lonMaxLat);
      const float got = relativeLongitude(longitude, lonMaxLat);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << longitude << " - " << lonMaxLat;
        continue;
      }
      ASSERT_EQ(bitsOf(got), bitsOf(want)) << longitude << " - " << lonMaxLat;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000000);
}

TEST(CrossingArithmetic, TheInlinedCrossingInALoopIsPassCrossingToTheBit) {
  const std::vector<float> values = awkwardValues();
  std::vector<float> lonMaxLat;
  std::vector<double> orbitTime;
  for (float l : values) {
    if (std::isnan(l) || std::isinf(l) || std::fabs(l) > 180.0f) continue;
    lonMaxLat.push_back(l);
    orbitTime.push_back(5.0e8 + 6000.0 * static_cast<double>(lonMaxLat.size()));
  }
  std::vector<double> instants(lonMaxLat.size());
  for (float longitude : {-80.5f, 0.0f, -0.0f, 179.9f, -180.0f, 359.0f, -350.0f}) {
    // The loop the point searcher runs (vectorised where the compiler does so).
    for (std::size_t i = 0; i < lonMaxLat.size(); ++i) {
      instants[i] = kova::detail::crossingAt(longitude, lonMaxLat[i], orbitTime[i]);
    }
    for (std::size_t i = 0; i < lonMaxLat.size(); ++i) {
      const double want = passCrossing(longitude, lonMaxLat[i], orbitTime[i]);
      ASSERT_EQ(bitsOf(instants[i]), bitsOf(want)) << longitude << " on L " << lonMaxLat[i];
    }
  }
}

}  // namespace
