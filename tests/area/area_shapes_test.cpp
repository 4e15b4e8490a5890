// Tests of the passes' shapes: the cells an AreaTally keeps for each pass (against the
// crossings given, and its limit on them), and cellsUnion of cells of real grids (holes,
// cells that touch at a corner, cells beyond and across 180 degrees) against the cells'
// own surfaces and longitudes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "area_test_support.h"

namespace {

using kova::Crossing;
using kova::Segment;
constexpr Segment kAsc = Segment::kAscending;
constexpr Segment kDesc = Segment::kDescending;

kova::AreaCells fourCells() {
  kova::AreaCells cells;
  for (std::int64_t i = 0; i < 4; ++i) {
    cells.cells.push_back({i, 0, 0, 0, 0, 0.0f, 0.0f, 1.0});
    cells.totalKm2 += 1.0;
  }
  return cells;
}

// Five pass-cell pairs: cell 0 sees orbits 1 and 2, cell 1 sees orbit 1 twice (one pair),
// cell 2 nothing, cell 3 orbits 2 and 3.
const std::vector<std::vector<Crossing>> kHits = {{{1, kAsc, 100.0}, {2, kDesc, 200.0}},
                                                  {{1, kAsc, 101.0}, {1, kAsc, 102.0}},
                                                  {},
                                                  {{3, kAsc, 300.0}, {2, kDesc, 201.0}}};

TEST(AreaTally, KeepsEachPassesCellsOnlyWhenAsked) {
  const kova::AreaCells cells = fourCells();
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    kova::AreaTallyOptions options;
    options.keepCells = keep;
    kova::AreaTally tally(cells, options);
    kova::AreaError error;
    // Last cell first: the kept positions still come out ascending.
    for (std::size_t k = kHits.size(); k-- > 0;) ASSERT_TRUE(tally.add(k, kHits[k], &error));
    kova::AreaFigures figures;
    ASSERT_TRUE(tally.finish(0.0, &figures, &error)) << error.text;
    ASSERT_EQ(figures.passes.size(), 3u);
    if (!keep) {
      EXPECT_TRUE(figures.passCells.empty());
      continue;
    }
    ASSERT_EQ(figures.passCells.size(), figures.passes.size());
    for (std::size_t p = 0; p < figures.passes.size(); ++p) {
      std::vector<std::uint32_t> expected;
      for (std::uint32_t c = 0; c < kHits.size(); ++c) {
        for (const Crossing &x : kHits[c]) {
          if (x.orbit == figures.passes[p].orbit && x.segment == figures.passes[p].segment) {
            expected.push_back(c);
            break;
          }
        }
      }
      EXPECT_EQ(figures.passCells[p], expected) << "orbit " << figures.passes[p].orbit;
      EXPECT_EQ(static_cast<std::int64_t>(expected.size()), figures.passes[p].cells);
    }
  }
}

TEST(AreaTally, RefusesToKeepMoreCellsThanItsLimit) {
  const struct {
    std::int64_t limit;
    std::size_t refusedAt;  // the cell whose add is refused; 4: none
  } rows[] = {{5, 4}, {4, 3}, {2, 1}, {1, 0}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.limit);
    kova::AreaTallyOptions options;
    options.keepCells = true;
    options.maxPassCells = row.limit;
    kova::AreaTally tally(fourCells(), options);
    kova::AreaError error;
    std::size_t refused = 4;
    for (std::size_t k = 0; k < kHits.size() && refused == 4; ++k) {
      if (!tally.add(k, kHits[k], &error)) refused = k;
    }
    EXPECT_EQ(refused, row.refusedAt);
    if (row.refusedAt == 4) continue;
    EXPECT_EQ(error.code, kova::AreaErrorCode::kTooManyPassCells);
    EXPECT_NE(error.text.find("more than " + std::to_string(row.limit) + " cells"),
              std::string::npos)
        << error.text;
    EXPECT_NE(error.text.find("use a coarser --cell, or --format csv or json"), std::string::npos)
        << error.text;
  }
  // Without keepCells the limit does not apply.
  kova::AreaTallyOptions options;
  options.maxPassCells = 1;
  kova::AreaTally tally(fourCells(), options);
  kova::AreaError error;
  for (std::size_t k = 0; k < kHits.size(); ++k) EXPECT_TRUE(tally.add(k, kHits[k], &error));
}

double ringSurface(const std::vector<kova::LonLat> &ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    sum += ring[i].lon * ring[i + 1].lat - ring[i + 1].lon * ring[i].lat;
  }
  return sum / 2.0;  // above 0 anticlockwise
}

TEST(CellsUnion, IsTheCellsSurfaceWithHolesWithin180) {
  using areatest::polygonJson;
  using areatest::rectangle;
  const std::string square = polygonJson({rectangle(0, 0, 3, 3)});  // 9 cells of 1 degree
  const std::string across = polygonJson({rectangle(0, 178, 1, 182)});
  const std::string straddle = polygonJson({rectangle(0, 179.5, 1, 180.5)});
  const struct {
    const char *what;
    std::string area;
    std::vector<std::uint32_t> positions;
    std::size_t polygons;
    std::size_t holes;
    double surface;                                // square degrees
    std::vector<std::pair<double, double>> spans;  // each polygon's west and east, sorted
  } rows[] = {
      {"all nine", square, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 0, 9.0, {{0, 3}}},
      {"the centre left out is a hole", square, {0, 1, 2, 3, 5, 6, 7, 8}, 1, 1, 8.0, {{0, 3}}},
      {"repeats and any order", square, {8, 0, 1, 1, 2, 3, 5, 6, 7}, 1, 1, 8.0, {{0, 3}}},
      {"a row and a cell", square, {0, 1, 2, 7}, 2, 0, 4.0, {{0, 3}, {1, 2}}},
      {"across 180: two sides", across, {0, 1, 2, 3}, 2, 0, 4.0, {{-180, -178}, {178, 180}}},
      {"wholly beyond 180: shifted", across, {2}, 1, 0, 1.0, {{-180, -179}}},
      {"one cell across 180", straddle, {0}, 2, 0, 1.0, {{-180, -179.5}, {179.5, 180}}},
      {"nothing", square, {}, 0, 0, 0.0, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const kova::AreaCells cells = areatest::cellsOf(areatest::areaOf(row.area), 1.0);
    std::vector<kova::AreaPolygon> shape;
    kova::AreaError error;
    ASSERT_TRUE(kova::cellsUnion(cells, row.positions, &shape, &error)) << error.text;
    EXPECT_EQ(shape.size(), row.polygons);
    std::size_t holes = 0;
    double surface = 0.0;
    std::vector<std::pair<double, double>> spans;
    for (const kova::AreaPolygon &polygon : shape) {
      ASSERT_FALSE(polygon.rings.empty());
      holes += polygon.rings.size() - 1;
      double west = 1e9, east = -1e9;
      for (std::size_t r = 0; r < polygon.rings.size(); ++r) {
        const std::vector<kova::LonLat> &ring = polygon.rings[r];
        ASSERT_GE(ring.size(), 4u);
        EXPECT_EQ(ring.front().lon, ring.back().lon);
        EXPECT_EQ(ring.front().lat, ring.back().lat);
        const double s = ringSurface(ring);
        EXPECT_EQ(s > 0.0, r == 0) << "ring " << r << ": outer anticlockwise, holes clockwise";
        surface += s;
        for (const kova::LonLat &p : ring) {
          EXPECT_GE(p.lon, -180.0);
          EXPECT_LE(p.lon, 180.0);
          west = std::min(west, p.lon);
          east = std::max(east, p.lon);
        }
      }
      spans.push_back({west, east});
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(holes, row.holes);
    EXPECT_NEAR(surface, row.surface, 1e-12);
    EXPECT_EQ(spans, row.spans);
  }
}

TEST(CellsUnion, RefusesAPositionOutsideTheCells) {
  const kova::AreaCells cells = areatest::cellsOf(
      areatest::areaOf(areatest::polygonJson({areatest::rectangle(0, 0, 1, 2)})), 1.0);
  std::vector<kova::AreaPolygon> shape(1);
  kova::AreaError error;
  EXPECT_FALSE(kova::cellsUnion(cells, {0, 2}, &shape, &error));
  EXPECT_EQ(error.code, kova::AreaErrorCode::kBadHits);
  EXPECT_EQ(error.text, "cell 2 is not one of the area's 2 cells");
  EXPECT_EQ(shape.size(), 1u);  // untouched
}

}  // namespace
