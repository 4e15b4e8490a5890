// The covering index against the orbit-by-orbit walk it replaces: for every orbit, whether
// it is covered and everything narrowestCoveringStep says about it (its segment too, as the
// index gives it without testing the orbit), on the shipped data for points of every kind
// and on constructed step tables with the awkward cases (limits that wrap across 180
// degrees, L on a limit, NaN and signed zeros, rows that are not nested).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bnd_swath.h"
#include "covering_index.h"
#include "mission.h"
#include "pass_search.h"
#include "prediction_tables.h"

namespace {

bool sameCover(const StepCover &a, const StepCover &b) {
  return a.segment == b.segment && a.rangeKm == b.rangeKm && a.ascUpper == b.ascUpper &&
         a.descUpper == b.descUpper && a.ascUpperNarrower == b.ascUpperNarrower &&
         a.descUpperNarrower == b.descUpperNarrower;
}

// Every orbit: the index's answer against the walk's. Returns the number covered.
int expectSameAsTheWalk(const std::vector<float> &longitudes, const StepTable &table) {
  const kova::LongitudeIndex index = kova::buildLongitudeIndex(longitudes);
  kova::CoverScratch scratch;
  scratch.covered.assign(3, ~std::uint64_t{0});  // stale contents must not matter
  const std::int64_t count = kova::narrowestSteps(index, table, longitudes.size(), &scratch);
  int covered = 0;
  for (std::size_t j = 0; j < longitudes.size(); ++j) {
    StepCover walk{};
    const int hit = narrowestCoveringStep(table, longitudes[j], &walk);
    const bool bit = (scratch.covered[j >> 6] >> (j & 63)) & 1;
    EXPECT_EQ(bit, hit != 0) << "orbit index " << j << " L " << longitudes[j];
    if (hit == 0 || !bit) continue;
    ++covered;
    const StepCover fast = kova::coverAtStep(table, longitudes[j], scratch.step[j]);
    EXPECT_TRUE(sameCover(fast, walk))
        << "orbit index " << j << " L " << longitudes[j] << ": step " << int(scratch.step[j])
        << " range " << fast.rangeKm << " vs " << walk.rangeKm << ", segment " << fast.segment
        << " vs " << walk.segment;
    EXPECT_EQ(scratch.ascending[j] == 1, walk.segment == 1)
        << "orbit index " << j << " L " << longitudes[j] << ": segment " << walk.segment;
  }
  EXPECT_EQ(count, covered);
  return covered;
}

TEST(CoveringIndex, FindsExactlyTheWalksOrbitsAndStepsOnTheShippedData) {
  ASSERT_EQ(chdir(KOVA_DATA_BUILD_DIR), 0);
  const FitRead fit = readPredictionFit("pred_fit.dat");
  const TableRead table = readPredictionTable("long.dat");
  ASSERT_TRUE(fit.ok && table.ok);
  int first = kova::mission::kFirstOrbit;
  int last = kova::mission::kLastOrbit;
  SearchOrbits orbits;
  loadSearchOrbits(&first, &last, &orbits);
  predictOrbits(fit.fit, table.table, orbits.first, orbits.last, orbits.longitudes.data(),
                orbits.times.data());
  struct Point {
    float lat, lon, radius;
  };
  const Point points[] = {
      {30.5f, -80.5f, 800}, {0.0f, 179.9f, 800},  {0.0f, -179.9f, 300},  {24.0f, 100.0f, 500},
      {35.3f, -10.0f, 780}, {-35.2f, 10.0f, 400}, {34.99f, 359.0f, 800}, {-20.0f, -350.0f, 0},
      {10.0f, 100.0f, 20},  {-35.3f, 45.0f, 800},
  };
  for (const Point &p : points) {
    SCOPED_TRACE(std::to_string(p.lat) + "," + std::to_string(p.lon) + " r " +
                 std::to_string(p.radius));
    StepTable table;
    float radius = p.radius;
    table.n = searchStepCount(&radius);
    for (int k = 1; k <= table.n; ++k) {
      StepBounds b;
      const int status = BNDspatialBound("spa_model_params.dat", &b.ascLower, &b.ascUpper,
                                         &b.descLower, &b.descUpper, &b.ascWrap, &b.descWrap,
                                         static_cast<float>(40.0 * k), p.lat, p.lat, p.lon, p.lon);
      ASSERT_EQ(status, BND_OK);
      storeStepRow(&table.rows[k], b, k);
    }
    EXPECT_GT(expectSameAsTheWalk(orbits.longitudes, table), 0);
  }
}

TEST(CoveringIndex, AgreesWithTheWalkOnConstructedTables) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Longitudes on, next to and between the limits below, both zeros, a NaN, the ends.
  std::vector<float> longitudes = {-180.0f, 180.0f, -0.0f,  0.0f,    nan,     10.0f,    20.0f,
                                   30.0f,   170.0f, 175.0f, -175.0f, -170.0f, 9.99999f, 10.00001f,
                                   15.0f,   15.0f,  25.0f,  40.0f,   -90.0f,  120.0f};
  for (int i = 0; i < 300; ++i) longitudes.push_back(-180.0f + 1.2f * static_cast<float>(i));
  const auto row = [](float al, float au, float dl, float du, float aw, float dw, int k) {
    return StepRow{al, au, dl, du, aw, dw, static_cast<float>(20.0 * k)};
  };
  struct Case {
    const char *what;
    std::vector<StepRow> rows;  // rows 1 .. n
  };
  const Case cases[] = {
      {"nested intervals, no wraps",
       {row(14, 16, -91, -89, 998.9999f, 998.9999f, 1),
        row(10, 20, -100, -80, 998.9999f, 998.9999f, 2),
        row(0, 30, -120, -60, 998.9999f, 998.9999f, 3)}},
      {"a widest step wrapping across 180 on both segments",
       {row(172, 178, -178, -172, 998.9999f, 998.9999f, 1),
        row(170, 180.5f, -181, -170, 998.9999f, 179.0f, 2),
        row(-190, -160, 160, 190, 170.0f, 998.9999f, 3)}},
      {"segments overlapping: both cover (hit 3)",
       {row(14, 16, 14, 16, 998.9999f, 998.9999f, 1), row(0, 30, 10, 40, 998.9999f, 998.9999f, 2)}},
      {"rows that are not nested: the walk stops at the first failure",
       {row(0, 30, 0, 30, 998.9999f, 998.9999f, 1), row(20, 25, 100, 101, 998.9999f, 998.9999f, 2),
        row(10, 40, 90, 110, 998.9999f, 998.9999f, 3),
        row(-10, 50, 80, 120, 998.9999f, 998.9999f, 4)}},
      {"a single step", {row(9.99999f, 20, -0.0f, 0.0f, 174.9f, 998.9999f, 1)}},
      {"limits on the values themselves (strict comparisons)",
       {row(10, 30, 15, 25, 175, 998.9999f, 1), row(10, 30, 15, 25, 170, 998.9999f, 2)}},
      {"nothing covered", {row(50, 50, 60, 60, 998.9999f, 998.9999f, 1)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    StepTable table;
    table.n = static_cast<int>(c.rows.size());
    for (int k = 1; k <= table.n; ++k) table.rows[k] = c.rows[static_cast<std::size_t>(k - 1)];
    expectSameAsTheWalk(longitudes, table);
  }
}

}  // namespace
