// Tests of areaCells and cellSurfaceKm2: the grid's layout against the region grid's rule
// worked out by hand, the cells inside against a ray-casting count, the weights against
// numerical integration over the sphere, areas across 180 degrees both ways, holes and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "area_test_support.h"

namespace {

using areatest::cellsOf;
using areatest::polygonJson;
using areatest::rectangle;

const double kPi = std::acos(-1.0);

// The surface of a latitude-longitude cell by the midpoint rule over 2000 strips of
// latitude: R^2 cos(lat) dlat dlon.
double integratedSurfaceKm2(double south, double west, double north, double east) {
  const int strips = 2000;
  const double r = kova::kAreaEarthRadiusKm;
  const double dLat = (north - south) / strips * kPi / 180.0;
  const double dLon = (east - west) * kPi / 180.0;
  double sum = 0.0;
  for (int i = 0; i < strips; ++i) {
    const double lat = (south + (i + 0.5) * (north - south) / strips) * kPi / 180.0;
    sum += std::cos(lat) * dLat;
  }
  return r * r * sum * dLon;
}

TEST(CellSurfaceKm2, IsTheIntegralOfTheSphereOverTheCell) {
  const double cells[][4] = {{0, 0, 1, 1},        {60, 10, 60.5, 10.25}, {-90, -180, -89, 180},
                             {-10, 170, 10, 190}, {89, 0, 90, 0.1},      {-45, -3, 45, 3}};
  for (const auto &c : cells) {
    const double expected = integratedSurfaceKm2(c[0], c[1], c[2], c[3]);
    EXPECT_NEAR(kova::cellSurfaceKm2(c[0], c[1], c[2], c[3]), expected, 1e-6 * expected);
  }
}

TEST(AreaCells, GlobeOfCellsWeighsTheSphere) {
  const kova::AreaCells cells =
      cellsOf(areatest::areaOf(polygonJson({rectangle(-90, -180, 90, 180)})), 10.0);
  ASSERT_EQ(cells.cells.size(), 18u * 36u);
  const double r = kova::kAreaEarthRadiusKm;
  EXPECT_NEAR(cells.totalKm2, 4.0 * kPi * r * r, 1e-9 * 4.0 * kPi * r * r);
}

// An area that is exactly one cell of the grid gives that cell, its centre and its weight.
TEST(AreaCells, AreaOfOneCellGivesThatCell) {
  const double rows[][5] = {// south, west, north, east, cell
                            {10, 20, 10.5, 20.5, 0.5},
                            {-35.25, -80.5, -35, -80.25, 0.25},
                            {0, 179, 1, 181, 2},
                            {60, -10, 61, -9, 1}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r[0]);
    const kova::AreaCells cells =
        cellsOf(areatest::areaOf(polygonJson({rectangle(r[0], r[1], r[2], r[3])})), r[4]);
    ASSERT_EQ(cells.cells.size(), 1u);
    const kova::AreaCell &c = cells.cells[0];
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.south, r[0]);
    EXPECT_EQ(c.west, r[1]);
    EXPECT_EQ(c.north, r[2]);
    EXPECT_EQ(c.east, r[3]);
    EXPECT_EQ(c.lat, static_cast<float>((r[0] + r[2]) / 2));
    EXPECT_EQ(c.lon, static_cast<float>((r[1] + r[3]) / 2));
    const double expected = integratedSurfaceKm2(r[0], r[1], r[2], r[3]);
    EXPECT_NEAR(c.weightKm2, expected, 1e-6 * expected);
    EXPECT_EQ(cells.totalKm2, c.weightKm2);
  }
}

// A rectangle's cells are the region grid's over the same bounds: rows and columns as many
// as cover each side (a quotient within rounding of a whole number counting as that number),
// corners from the south-west corner and the index, the last row and column clipped.
TEST(AreaCells, RectangleHasTheRegionGridsCells) {
  struct Row {
    double south, west, north, east, cell;
    std::int64_t rows, columns;  // worked by hand
  };
  const Row rows[] = {
      {10, 20, 11, 21, 0.25, 4, 4},    {0, 0, 0.3, 0.7, 0.1, 3, 7},
      {0, 0, 1, 1, 0.3, 4, 4},         {-5, 170, 5, 190, 0.5, 20, 40},
      {0, -90, 0.1, 90, 0.1, 1, 1800}, {30, -81, 31.05, -80, 0.5, 3, 2},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::to_string(row.south) + "," + std::to_string(row.west) + " cell " +
                 std::to_string(row.cell));
    const kova::AreaCells cells = cellsOf(
        areatest::areaOf(polygonJson({rectangle(row.south, row.west, row.north, row.east)})),
        row.cell);
    EXPECT_EQ(cells.grid.rows, row.rows);
    EXPECT_EQ(cells.grid.columns, row.columns);
    ASSERT_EQ(cells.cells.size(), static_cast<std::size_t>(row.rows * row.columns));
    double total = 0.0;
    for (std::int64_t i = 0; i < row.rows * row.columns; ++i) {
      const kova::AreaCell &c = cells.cells[static_cast<std::size_t>(i)];
      const std::int64_t r = i / row.columns;
      const std::int64_t k = i % row.columns;
      const double south = row.south + r * row.cell;
      const double north = std::min(row.north, row.south + (r + 1) * row.cell);
      const double west = row.west + k * row.cell;
      const double east = std::min(row.east, row.west + (k + 1) * row.cell);
      ASSERT_EQ(c.index, i);
      ASSERT_EQ(c.south, south);
      ASSERT_EQ(c.north, north);
      ASSERT_EQ(c.west, west);
      ASSERT_EQ(c.east, east);
      ASSERT_EQ(c.lat, static_cast<float>((south + north) / 2.0));
      ASSERT_EQ(c.lon, static_cast<float>((west + east) / 2.0));
      total += c.weightKm2;
    }
    EXPECT_EQ(cells.totalKm2, total);
    const double whole = integratedSurfaceKm2(row.south, row.west, row.north, row.east);
    EXPECT_NEAR(total, whole, 1e-6 * whole);
  }
}

// The cells of a disc around a point are those whose centres a ray-casting test puts inside
// the same polygon, and a fraction of them is the share of their weights.
TEST(AreaCells, DiscHasTheCellsARayCastingCountFinds) {
  struct Row {
    double lat, lon, radiusDeg, cell;
  };
  const Row rows[] = {{30.5, -80.5, 2.0, 0.1}, {-12.0, 100.0, 0.75, 0.05}, {0.0, 179.5, 1.5, 0.25}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.lon);
    std::vector<kova::LonLat> disc;
    for (int k = 0; k < 720; ++k) {
      const double a = 2.0 * kPi * k / 720.0;
      disc.push_back(
          {row.lon + row.radiusDeg * std::cos(a), row.lat + row.radiusDeg * std::sin(a)});
    }
    const kova::Area area = areatest::areaOf(polygonJson({disc}));
    const kova::AreaCells cells = cellsOf(area, row.cell);
    std::vector<kova::LonLat> ring = disc;
    ring.push_back(disc.front());
    std::vector<std::int64_t> expected;
    double northKm2 = 0.0;
    double allKm2 = 0.0;
    for (std::int64_t r = 0; r < cells.grid.rows; ++r) {
      for (std::int64_t k = 0; k < cells.grid.columns; ++k) {
        const double south = cells.grid.south + r * row.cell;
        const double north = std::min(cells.grid.north, cells.grid.south + (r + 1) * row.cell);
        const double west = cells.grid.west + k * row.cell;
        const double east = std::min(cells.grid.east, cells.grid.west + (k + 1) * row.cell);
        const double lat = (south + north) / 2.0;
        const double lon = (west + east) / 2.0;
        if (!areatest::insideRing(ring, lon, lat)) continue;
        expected.push_back(r * cells.grid.columns + k);
        const double w = integratedSurfaceKm2(south, west, north, east);
        allKm2 += w;
        if (lat > row.lat) northKm2 += w;
      }
    }
    std::vector<std::int64_t> got;
    for (const kova::AreaCell &c : cells.cells) got.push_back(c.index);
    EXPECT_EQ(got, expected);
    EXPECT_NEAR(cells.totalKm2, allKm2, 1e-6 * allKm2);

    // One pass sees the cells north of the centre, another all of them.
    std::vector<std::vector<kova::Crossing>> hits;
    for (const kova::AreaCell &c : cells.cells) {
      std::vector<kova::Crossing> h = {{200, kova::Segment::kDescending, 5000.0}};
      if ((c.south + c.north) / 2.0 > row.lat)
        h.push_back({100, kova::Segment::kAscending, 1000.0});
      hits.push_back(h);
    }
    kova::AreaFigures figures;
    kova::AreaError error;
    ASSERT_TRUE(kova::areaFigures(cells, hits, 0.0, &figures, &error)) << error.text;
    ASSERT_EQ(figures.passes.size(), 2u);
    EXPECT_EQ(figures.passes[0].orbit, 100);
    EXPECT_NEAR(figures.passes[0].areaFraction, northKm2 / allKm2, 1e-6);
    EXPECT_EQ(figures.passes[1].areaFraction, 1.0);
    EXPECT_EQ(figures.fractionSeen, 1.0);
  }
}

// An area across 180 degrees has the same cells and weights whether it is given split at 180
// or with longitudes beyond 180; the centres are searched at longitudes up to 360 as given,
// and beyond 360 less a turn.
TEST(AreaCells, AreaAcross180GivesTheSameCellsEitherWay) {
  const std::string triangle = polygonJson({{{170, 0}, {190, 0}, {180, 10}}});
  const std::string split = "{\"type\":\"MultiPolygon\",\"coordinates\":[[" +
                            areatest::ringJson({{170, 0}, {180, 0}, {180, 10}}) + "],[" +
                            areatest::ringJson({{-180, 0}, {-170, 0}, {-180, 10}}) + "]]}";
  const std::string west = polygonJson({{{-190, 0}, {-170, 0}, {-180, 10}}});
  const kova::AreaCells reference = cellsOf(areatest::areaOf(triangle), 0.5);
  ASSERT_GT(reference.cells.size(), 100u);
  for (const std::string &other : {split, west}) {
    const kova::AreaCells cells = cellsOf(areatest::areaOf(other), 0.5);
    EXPECT_EQ(cells.grid.west, reference.grid.west);
    EXPECT_EQ(cells.grid.columns, reference.grid.columns);
    EXPECT_EQ(cells.grid.rows, reference.grid.rows);
    ASSERT_EQ(cells.cells.size(), reference.cells.size());
    for (std::size_t i = 0; i < cells.cells.size(); ++i) {
      EXPECT_EQ(cells.cells[i].index, reference.cells[i].index);
      EXPECT_EQ(cells.cells[i].lon, reference.cells[i].lon);
      EXPECT_EQ(cells.cells[i].lat, reference.cells[i].lat);
      EXPECT_EQ(cells.cells[i].weightKm2, reference.cells[i].weightKm2);
    }
    EXPECT_EQ(cells.totalKm2, reference.totalKm2);
  }
  // A triangle: 10 rows of 0.5 degree cells, the row at latitude lat holding the centres
  // whose longitude is within (10 - lat) of 180.
  std::size_t count = 0;
  for (double lat = 0.25; lat < 10; lat += 0.5) {
    for (double lon = 170.25; lon < 190; lon += 0.5) count += std::fabs(lon - 180) <= 10 - lat;
  }
  EXPECT_EQ(reference.cells.size(), count);

  // 170 eastward through 360 to 370: the centres beyond 360 are searched less a turn.
  const kova::AreaCells through =
      cellsOf(areatest::areaOf("{\"type\":\"MultiPolygon\",\"coordinates\":[[" +
                               areatest::ringJson(rectangle(0, 170, 1, 360)) + "],[" +
                               areatest::ringJson(rectangle(0, 0, 1, 10)) + "]]}"),
              1.0);
  ASSERT_EQ(through.cells.size(), 200u);
  EXPECT_EQ(through.cells.front().lon, 170.5f);
  EXPECT_EQ(through.cells[189].lon, 359.5f);
  EXPECT_EQ(through.cells[190].lon, 0.5f);
  EXPECT_EQ(through.cells[190].west, 360.0);
  EXPECT_EQ(through.cells.back().lon, 9.5f);
}

TEST(AreaCells, HoleCellsAreLeftOut) {
  const kova::AreaCells cells =
      cellsOf(areatest::areaOf(polygonJson({rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)})), 1.0);
  std::vector<std::int64_t> got;
  for (const kova::AreaCell &c : cells.cells) got.push_back(c.index);
  // 4 x 4 cells, the middle four (rows 1 and 2, columns 1 and 2) in the hole.
  const std::vector<std::int64_t> expected = {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15};
  EXPECT_EQ(got, expected);
  double total = 0.0;
  for (const kova::AreaCell &c : cells.cells) total += c.weightKm2;
  const double hole = integratedSurfaceKm2(1, 1, 3, 3);
  EXPECT_NEAR(total, integratedSurfaceKm2(0, 0, 4, 4) - hole, 1e-6 * total);
}

TEST(AreaCells, RefusesUnusableCellsAndTooManyAndNone) {
  using C = kova::AreaErrorCode;
  const kova::Area square = areatest::areaOf(polygonJson({rectangle(0, 0, 3, 3)}));
  const kova::Area globe = areatest::areaOf(polygonJson({rectangle(-90, -180, 90, 180)}));
  const kova::Area ring =
      areatest::areaOf(polygonJson({rectangle(0, 0, 3, 3), rectangle(1, 1, 2, 2)}));
  struct Row {
    const char *what;
    const kova::Area &area;
    double cell;
    C code;
    const char *message;
  };
  const Row rows[] = {
      {"zero", square, 0.0, C::kBadCell, "cell size 0 is not a size above 0 degrees"},
      {"negative", square, -1.0, C::kBadCell, "cell size -1"},
      {"nan", square, std::nan(""), C::kBadCell, "cell size nan"},
      {"infinite", square, HUGE_VAL, C::kBadCell, "cell size inf"},
      {"too many", globe, 0.01, C::kTooManyCells,
       "cells of 0.01 degrees make 648000000 cells over the area's bounding box; at most 10000000"},
      {"tiny", globe, 1e-300, C::kTooManyCells, "make over 10^18 cells"},
      {"centre in the hole", ring, 3.0, C::kNoCellInside, "no centre of a cell of 3 degrees"},
      {"no polygon", kova::Area{}, 1.0, C::kEmptyArea, "the area is empty"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    kova::AreaCells cells;
    cells.totalKm2 = -1.0;
    kova::AreaError error;
    EXPECT_FALSE(kova::areaCells(row.area, row.cell, &cells, &error));
    EXPECT_EQ(error.code, row.code);
    EXPECT_NE(error.text.find(row.message), std::string::npos) << error.text;
    EXPECT_EQ(cells.totalKm2, -1.0);
  }
  // Just over the limit: 1000 rows of 10001 columns.
  const kova::Area wide = areatest::areaOf(polygonJson({rectangle(0, 0, 1, 10.001)}));
  kova::AreaCells cells;
  kova::AreaError error;
  EXPECT_FALSE(kova::areaCells(wide, 0.001, &cells, &error));
  EXPECT_EQ(error.code, C::kTooManyCells);
  EXPECT_NE(error.text.find("make 10001000 cells"), std::string::npos) << error.text;
}

}  // namespace
