// An area run through runPlan against independent computations: a rectangle on the grid's
// lines against each cell's own point search and the region run over the same cells; an
// area across 180 degrees given with longitudes beyond 180 and split in two; the curve's
// last value; one cell against its centre's point run under the window and the
// conditions; the request's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kova_area.h"
#include "plan.h"
#include "plan_area.h"
#include "search_data.h"

namespace {

const kova::Search &shippedSearch() {
  static const std::shared_ptr<const kova::Search> search =
      kova::Search::open({searchtest::dataSet("shipped").string(), ""});
  return *search;
}

std::shared_ptr<const kova::Area> areaOf(const std::string &geojson) {
  auto area = std::make_shared<kova::Area>();
  kova::AreaError error;
  EXPECT_TRUE(kova::parseAreaGeoJson(geojson, area.get(), &error)) << error.text;
  return area;
}

kova::PlanRequest areaRequest(const std::string &geojson, double cell, int threads) {
  kova::PlanRequest r;
  r.start = date::year(2005) / 1 / 1;
  r.stop = date::year(2005) / 1 / 6;
  r.radius = 20.0f;
  r.cellDeg = cell;
  r.threads = threads;
  r.area = areaOf(geojson);
  return r;
}

const char *const kRectangle =
    R"({"type":"Polygon","coordinates":[[[-81,30],[-79,30],[-79,32],[-81,32],[-81,30]]]})";

TEST(PlanArea, RectangleEqualsEachCellsPointSearchAndTheRegion) {
  const kova::PlanRequest request = areaRequest(kRectangle, 0.5, 3);
  const kova::PlanResult result = kova::runPlan(shippedSearch(), request, {});
  ASSERT_TRUE(result.ok()) << result.failureText;
  ASSERT_NE(result.area, nullptr);
  const kova::AreaRun &run = *result.area;
  ASSERT_EQ(run.cells.cells.size(), 16u);

  // Each cell's centre searched on its own; weights from the sphere's zone formula.
  std::map<std::pair<int, int>, int> cellsOfPass;
  std::map<std::pair<int, int>, double> weightOfPass;
  double total = 0.0;
  double seen = 0.0;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const double south = 30.0 + 0.5 * row;
      const double weight = std::sin((south + 0.5) * M_PI / 180.0) - std::sin(south * M_PI / 180.0);
      total += weight;
      kova::Query query;
      query.start = {2005, 1, 1};
      query.stop = {2005, 1, 6};
      query.latitude = static_cast<float>(south + 0.25);
      query.longitude = static_cast<float>(-81.0 + 0.5 * column + 0.25);
      query.radius = 20.0f;
      const kova::Result found = shippedSearch().find(query);
      ASSERT_TRUE(found.ok);
      std::map<std::pair<int, int>, bool> once;
      for (const kova::Pass &pass : found.passes) {
        once[{pass.orbit, static_cast<int>(pass.segment)}] = true;
      }
      for (const auto &entry : once) {
        ++cellsOfPass[entry.first];
        weightOfPass[entry.first] += weight;
      }
      if (!once.empty()) seen += weight;
      EXPECT_EQ(run.timesSeen[static_cast<std::size_t>(row * 4 + column)],
                static_cast<int>(once.size()));
    }
  }
  ASSERT_EQ(run.figures.passes.size(), cellsOfPass.size());
  for (const kova::AreaPass &pass : run.figures.passes) {
    const std::pair<int, int> key{pass.orbit, static_cast<int>(pass.segment)};
    ASSERT_EQ(cellsOfPass.count(key), 1u) << pass.orbit;
    EXPECT_EQ(pass.cells, cellsOfPass[key]) << pass.orbit;
    EXPECT_NEAR(pass.areaFraction, weightOfPass[key] / total, 1e-12) << pass.orbit;
  }
  EXPECT_NEAR(run.figures.fractionSeen, seen / total, 1e-12);
  ASSERT_FALSE(run.figures.curve.empty());
  EXPECT_EQ(run.figures.curve.back().fraction, run.figures.fractionSeen);

  // The region over the same cells: each cell's pass count is the area's.
  kova::PlanRequest region;
  region.start = request.start;
  region.stop = request.stop;
  region.radius = request.radius;
  region.cellDeg = 0.5;
  region.region = kova::RegionBounds{30, -81, 32, -79};
  const kova::PlanResult cells = kova::runPlan(shippedSearch(), region, {});
  ASSERT_TRUE(cells.ok()) << cells.failureText;
  ASSERT_EQ(cells.points.size(), 16u);
  for (const kova::PlanPoint &point : cells.points) {
    EXPECT_EQ(point.figures.passes, run.timesSeen[static_cast<std::size_t>(point.index)])
        << point.index;
  }
}

// The pass list's shapes: only a geojson or kml run draws them, one per pass in the passes'
// order, each the union of the cells whose own point search finds that pass; the figures are
// the csv run's.
TEST(PlanArea, ShapesAreTheUnionOfTheCellsThatSeeEachPass) {
  kova::PlanRequest request = areaRequest(kRectangle, 0.5, 3);
  const kova::PlanResult plain = kova::runPlan(shippedSearch(), request, {});
  ASSERT_TRUE(plain.ok()) << plain.failureText;
  EXPECT_TRUE(plain.area->shapes.empty());
  request.format = kova::PlanFormat::kGeojson;
  const kova::PlanResult result = kova::runPlan(shippedSearch(), request, {});
  ASSERT_TRUE(result.ok()) << result.failureText;
  const kova::AreaRun &run = *result.area;
  ASSERT_EQ(run.figures.passes.size(), plain.area->figures.passes.size());
  ASSERT_EQ(run.shapes.size(), run.figures.passes.size());
  EXPECT_TRUE(run.figures.passCells.empty());  // freed once drawn

  std::map<std::pair<int, int>, std::vector<std::uint32_t>> cellsOfPass;
  for (std::uint32_t i = 0; i < run.cells.cells.size(); ++i) {
    kova::Query query;
    query.start = {2005, 1, 1};
    query.stop = {2005, 1, 6};
    query.latitude = run.cells.cells[i].lat;
    query.longitude = run.cells.cells[i].lon;
    query.radius = 20.0f;
    const kova::Result found = shippedSearch().find(query);
    ASSERT_TRUE(found.ok);
    std::map<std::pair<int, int>, bool> once;
    for (const kova::Pass &pass : found.passes) {
      once[{pass.orbit, static_cast<int>(pass.segment)}] = true;
    }
    for (const auto &entry : once) cellsOfPass[entry.first].push_back(i);
  }
  const auto same = [](const std::vector<kova::AreaPolygon> &a,
                       const std::vector<kova::AreaPolygon> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t p = 0; p < a.size(); ++p) {
      if (a[p].rings.size() != b[p].rings.size()) return false;
      for (std::size_t r = 0; r < a[p].rings.size(); ++r) {
        const auto &x = a[p].rings[r];
        const auto &y = b[p].rings[r];
        if (x.size() != y.size()) return false;
        for (std::size_t k = 0; k < x.size(); ++k) {
          if (x[k].lon != y[k].lon || x[k].lat != y[k].lat) return false;
        }
      }
    }
    return true;
  };
  bool someDiffer = false;
  for (std::size_t i = 0; i < run.figures.passes.size(); ++i) {
    const kova::AreaPass &pass = run.figures.passes[i];
    const kova::AreaPass &csvPass = plain.area->figures.passes[i];
    EXPECT_EQ(pass.orbit, csvPass.orbit);
    EXPECT_EQ(pass.areaFraction, csvPass.areaFraction);
    const std::vector<std::uint32_t> &own =
        cellsOfPass[{pass.orbit, static_cast<int>(pass.segment)}];
    std::vector<kova::AreaPolygon> expected;
    kova::AreaError error;
    ASSERT_TRUE(kova::cellsUnion(run.cells, own, &expected, &error)) << error.text;
    EXPECT_TRUE(same(run.shapes[i], expected)) << "orbit " << pass.orbit;
    if (i > 0 && !same(run.shapes[i], run.shapes[i - 1])) someDiffer = true;
  }
  EXPECT_TRUE(someDiffer);  // the passes see different parts, so an order fault shows
}

TEST(PlanArea, AcrossTheAntimeridianGivenBothWaysGivesTheSameAnswers) {
  const std::string beyond =
      R"({"type":"Polygon","coordinates":[[[179,-20],[181,-20],[181,-18],[179,-18],[179,-20]]]})";
  const std::string split =
      R"({"type":"MultiPolygon","coordinates":[[[[179,-20],[180,-20],[180,-18],[179,-18],[179,-20]]],)"
      R"([[[-180,-20],[-179,-20],[-179,-18],[-180,-18],[-180,-20]]]]})";
  const kova::PlanResult a = kova::runPlan(shippedSearch(), areaRequest(beyond, 0.5, 1), {});
  const kova::PlanResult b = kova::runPlan(shippedSearch(), areaRequest(split, 0.5, 4), {});
  ASSERT_TRUE(a.ok()) << a.failureText;
  ASSERT_TRUE(b.ok()) << b.failureText;
  ASSERT_FALSE(a.area->figures.passes.empty());
  ASSERT_EQ(a.area->figures.passes.size(), b.area->figures.passes.size());
  for (std::size_t i = 0; i < a.area->figures.passes.size(); ++i) {
    const kova::AreaPass &p = a.area->figures.passes[i];
    const kova::AreaPass &q = b.area->figures.passes[i];
    EXPECT_EQ(p.orbit, q.orbit);
    EXPECT_EQ(p.segment, q.segment);
    EXPECT_EQ(p.cells, q.cells);
    EXPECT_NEAR(p.areaFraction, q.areaFraction, 1e-12);
    EXPECT_EQ(a.area->firstUtc[i], b.area->firstUtc[i]);
  }
  EXPECT_NEAR(a.area->figures.fractionSeen, b.area->figures.fractionSeen, 1e-12);
  EXPECT_EQ(a.area->curveUtc, b.area->curveUtc);
}

// One cell's area keeps to the window and the conditions as the point run at its centre
// does: the same orbits, segments and crossings. The first row's range reaches past its stop
// day (the search finds a crossing at 2011-12-01T00:14:52Z), which the window leaves out.
TEST(PlanArea, OneCellKeepsToTheWindowAndTheConditionsAsItsCentresPointRun) {
  struct Row {
    const char *what;
    date::year_month_day start, stop;
    kova::PassConditions conditions;
  };
  kova::PassConditions descending;
  descending.segment = kova::Segment::kDescending;
  kova::PassConditions night;
  night.lmst = kova::TimeWindow{18 * 60, 6 * 60};
  kova::PassConditions dark;
  dark.sunBelow = 0.0;
  const Row rows[] = {
      {"the window's end", date::year(2011) / 11 / 29, date::year(2011) / 11 / 30, {}},
      {"descending", date::year(2011) / 11 / 15, date::year(2011) / 11 / 30, descending},
      {"lmst across midnight", date::year(2011) / 11 / 15, date::year(2011) / 11 / 30, night},
      {"sun below the horizon", date::year(2011) / 11 / 15, date::year(2011) / 11 / 30, dark},
  };
  const std::string cell =
      R"({"type":"Polygon","coordinates":[[[-88,22],[-87,22],[-87,23],[-88,23],[-88,22]]]})";
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    kova::PlanRequest request = areaRequest(cell, 1.0, 1);
    request.start = row.start;
    request.stop = row.stop;
    request.radius = 800.0f;
    request.conditions = row.conditions;
    const kova::PlanResult area = kova::runPlan(shippedSearch(), request, {});
    ASSERT_TRUE(area.ok()) << area.failureText;
    ASSERT_EQ(area.area->cells.cells.size(), 1u);
    EXPECT_EQ(area.conditions, kova::conditionsText(row.conditions));

    kova::PlanRequest point;
    point.start = row.start;
    point.stop = row.stop;
    point.latitude = 22.5f;
    point.longitude = -87.5f;
    point.radius = 800.0f;
    point.format = kova::PlanFormat::kCsv;
    point.conditions = row.conditions;
    const kova::PlanResult found = kova::runPlan(shippedSearch(), point, {});
    ASSERT_TRUE(found.ok()) << found.failureText;
    const std::vector<kova::PassRecord> &passes = found.points.front().passes;
    ASSERT_FALSE(passes.empty());
    ASSERT_EQ(area.area->figures.passes.size(), passes.size());
    for (std::size_t i = 0; i < passes.size(); ++i) {
      const kova::AreaPass &p = area.area->figures.passes[i];
      EXPECT_EQ(p.orbit, passes[i].pass.orbit);
      EXPECT_EQ(p.segment, passes[i].pass.segment);
      EXPECT_EQ(p.firstTai, passes[i].pass.crossingTai);
      EXPECT_EQ(area.area->firstUtc[i], passes[i].crossingUtc);
    }
  }
}

TEST(PlanArea, RefusalsAndTheSwathsReach) {
  struct Row {
    const char *what;
    void (*change)(kova::PlanRequest *);
    kova::Failure failure;
    const char *text;
  };
  const Row rows[] = {
      {"with --lat", [](kova::PlanRequest *r) { r->latitude = 10.0f; }, kova::Failure::kValues,
       "--lat cannot be used with --area"},
      {"without --cell", [](kova::PlanRequest *r) { r->cellDeg.reset(); }, kova::Failure::kValues,
       "--area needs --cell DEG"},
      {"ics", [](kova::PlanRequest *r) { r->format = kova::PlanFormat::kIcs; },
       kova::Failure::kValues, "--format ics cannot be used with --area"},
      {"kml with --stats",
       [](kova::PlanRequest *r) {
         r->format = kova::PlanFormat::kKml;
         r->stats = true;
       },
       kova::Failure::kValues, "--format kml cannot be used with --area --stats"},
      {"geojson with --stats",
       [](kova::PlanRequest *r) {
         r->format = kova::PlanFormat::kGeojson;
         r->stats = true;
       },
       kova::Failure::kValues, "--format geojson cannot be used with --area --stats"},
      {"with --region",
       [](kova::PlanRequest *r) {
         r->region = kova::RegionBounds{0, 0, 1, 1};
       },
       kova::Failure::kValues, "--region and --area cannot be combined"},
      {"too many cells", [](kova::PlanRequest *r) { r->cellDeg = 0.0001; }, kova::Failure::kValues,
       "--area: "},
      {"beyond the reach",
       [](kova::PlanRequest *r) {
         r->area =
             areaOf(R"({"type":"Polygon","coordinates":[[[0,60],[1,60],[1,61],[0,61],[0,60]]]})");
       },
       kova::Failure::kBeyondReach, "the area lies north or south of the swath's reach"},
  };
  for (const Row &row : rows) {
    kova::PlanRequest request = areaRequest(kRectangle, 0.5, 1);
    row.change(&request);
    const kova::PlanResult result = kova::runPlan(shippedSearch(), request, {});
    EXPECT_EQ(result.failure, row.failure) << row.what;
    EXPECT_NE(result.failureText.find(row.text), std::string::npos)
        << row.what << ": " << result.failureText;
    EXPECT_EQ(result.area, nullptr) << row.what;
  }
}

}  // namespace
