// Tests of the area library from many threads at once: each call makes its own GEOS context,
// so threads reading, laying cells over and tallying areas at the same time get exactly the
// answers one thread gets (run under ThreadSanitizer by the tsan preset).
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "area_test_support.h"

namespace {

std::string discJson(double lat, double lon, double radiusDeg) {
  std::vector<kova::LonLat> ring;
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 360; ++k) {
    const double a = 2.0 * pi * k / 360.0;
    ring.push_back({lon + radiusDeg * std::cos(a), lat + radiusDeg * std::sin(a)});
  }
  return areatest::polygonJson(
      {ring, areatest::rectangle(lat - 0.3, lon - 0.3, lat + 0.3, lon + 0.3)});
}

struct Outcome {
  std::vector<std::int64_t> cells;
  double totalKm2 = 0.0;
  double fraction = 0.0;
};

Outcome run(const std::string &geojson) {
  Outcome out;
  kova::Area area;
  kova::AreaError error;
  if (!kova::parseAreaGeoJson(geojson, &area, &error)) return out;
  kova::AreaCells cells;
  if (!kova::areaCells(area, 0.05, &cells, &error)) return out;
  std::vector<std::vector<kova::Crossing>> hits;
  for (const kova::AreaCell &c : cells.cells) {
    out.cells.push_back(c.index);
    hits.push_back({});
    if (c.lon < c.lat) hits.back().push_back({1, kova::Segment::kAscending, 100.0});
  }
  out.totalKm2 = cells.totalKm2;
  kova::AreaFigures figures;
  if (kova::areaFigures(cells, hits, 0.0, &figures, &error)) out.fraction = figures.fractionSeen;
  return out;
}

TEST(AreaThreads, ThreadsAtOnceGetWhatOneThreadGets) {
  const std::string texts[] = {discJson(10, 10.2, 2), discJson(-20, 179, 1.5), discJson(0, 0, 1)};
  std::vector<Outcome> serial;
  for (const std::string &t : texts) serial.push_back(run(t));
  for (const Outcome &o : serial) ASSERT_FALSE(o.cells.empty());
  constexpr int kThreads = 6;
  std::vector<std::vector<Outcome>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        for (const std::string &text : texts) results[t].push_back(run(text));
      }
    });
  }
  for (std::thread &t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(results[t].size(), 9u);
    for (std::size_t i = 0; i < results[t].size(); ++i) {
      const Outcome &expected = serial[i % 3];
      EXPECT_EQ(results[t][i].cells, expected.cells);
      EXPECT_EQ(results[t][i].totalKm2, expected.totalKm2);
      EXPECT_EQ(results[t][i].fraction, expected.fraction);
    }
  }
}

}  // namespace
