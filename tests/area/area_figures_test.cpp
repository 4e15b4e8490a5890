// Tests of AreaTally, areaFigures and gapHours on constructed cells and crossings whose
// figures are worked by hand: per pass, the curve, the fraction seen, time_to_full and the
// gaps; then the tally's independence of the order cells come in, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "area_test_support.h"

namespace {

using kova::Crossing;
using kova::Segment;
constexpr Segment kAsc = Segment::kAscending;
constexpr Segment kDesc = Segment::kDescending;

kova::AreaCells cellsWeighing(const std::vector<double> &weights) {
  kova::AreaCells cells;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    cells.cells.push_back({static_cast<std::int64_t>(i), 0, 0, 0, 0, 0.0f, 0.0f, weights[i]});
    cells.totalKm2 += weights[i];
  }
  return cells;
}

struct PassExpected {
  std::int32_t orbit;
  Segment segment;
  double firstTai, lastTai;
  std::int64_t cells;
  double areaFraction;
};

struct RowExpected {
  double tai;
  std::int32_t orbit;
  Segment segment;
  std::int64_t newCells;
  double fraction;
};

struct Scenario {
  const char *what;
  std::vector<double> weights;
  std::vector<std::vector<Crossing>> hits;
  double windowStart;
  std::vector<PassExpected> passes;
  std::vector<RowExpected> curve;
  double fractionSeen;
  bool full;
  double timeToFullH;
  kova::GapHours gaps;
};

const std::vector<Scenario> &scenarios() {
  static const std::vector<Scenario> rows = {
      {"two passes see it all",
       {1, 2, 3, 4},
       {{{100, kAsc, 4600}},
        {{100, kAsc, 4630}, {101, kDesc, 10000}},
        {{101, kDesc, 10030}},
        {{101, kDesc, 10060}}},
       1000,
       {{100, kAsc, 4600, 4630, 2, 0.3}, {101, kDesc, 10000, 10060, 3, 0.9}},
       {{4630, 100, kAsc, 2, 0.3}, {10060, 101, kDesc, 2, 1.0}},
       1.0,
       true,
       9060.0 / 3600.0,
       {true, 1.5, 1.5, 1.5}},
      {"a cell never seen",
       {1, 1, 2},
       {{{7, kAsc, 500}}, {{8, kAsc, 6000}}, {}},
       0,
       {{7, kAsc, 500, 500, 1, 0.25}, {8, kAsc, 6000, 6000, 1, 0.25}},
       {{500, 7, kAsc, 1, 0.25}, {6000, 8, kAsc, 1, 0.5}},
       0.5,
       false,
       0.0,
       {true, 5500.0 / 3600.0, 5500.0 / 3600.0, 5500.0 / 3600.0}},
      // Pass 10 first sees cell 0 at 100 and cell 1 at 500; pass 11 sees cell 2 at 300, in
      // between: the row at 300 counts cells 0 and 2, the row at 500 cells 0, 1 and 2.
      {"sightings interleave",
       {1, 1, 1, 1},
       {{{10, kAsc, 100}}, {{10, kAsc, 500}}, {{11, kDesc, 300}}, {}},
       0,
       {{10, kAsc, 100, 500, 2, 0.5}, {11, kDesc, 300, 300, 1, 0.25}},
       {{300, 11, kDesc, 1, 0.5}, {500, 10, kAsc, 2, 0.75}},
       0.75,
       false,
       0.0,
       {true, 200.0 / 3600.0, 200.0 / 3600.0, 200.0 / 3600.0}},
      // A crossing repeated counts once; the two segments of one orbit are two passes.
      {"repeats and segments",
       {1, 3},
       {{{5, kAsc, 100}, {5, kAsc, 100}, {5, kDesc, 2000}}, {{5, kDesc, 2100}, {5, kAsc, 120}}},
       0,
       {{5, kAsc, 100, 120, 2, 1.0}, {5, kDesc, 2000, 2100, 2, 1.0}},
       {{120, 5, kAsc, 2, 1.0}},
       1.0,
       true,
       120.0 / 3600.0,
       {true, 1900.0 / 3600.0, 1900.0 / 3600.0, 1900.0 / 3600.0}},
      // Crossings at one instant: the lower orbit, then ascending, sees the cell first.
      {"ties",
       {1, 1},
       {{{9, kDesc, 50}, {9, kAsc, 50}}, {{9, kDesc, 80}, {8, kDesc, 80}}},
       0,
       {{9, kAsc, 50, 50, 1, 0.5}, {9, kDesc, 50, 80, 2, 1.0}, {8, kDesc, 80, 80, 1, 0.5}},
       {{50, 9, kAsc, 1, 0.5}, {80, 8, kDesc, 1, 1.0}},
       1.0,
       true,
       80.0 / 3600.0,
       {true, 30.0 / 3600.0, 15.0 / 3600.0, 15.0 / 3600.0}},
      {"nothing sees it", {1, 1}, {{}, {}}, 0, {}, {}, 0.0, false, 0.0, {false, 0, 0, 0}},
  };
  return rows;
}

void expectFigures(const Scenario &s, const kova::AreaFigures &f) {
  ASSERT_EQ(f.passes.size(), s.passes.size());
  for (std::size_t i = 0; i < s.passes.size(); ++i) {
    SCOPED_TRACE("pass " + std::to_string(i));
    EXPECT_EQ(f.passes[i].orbit, s.passes[i].orbit);
    EXPECT_EQ(f.passes[i].segment, s.passes[i].segment);
    EXPECT_EQ(f.passes[i].firstTai, s.passes[i].firstTai);
    EXPECT_EQ(f.passes[i].lastTai, s.passes[i].lastTai);
    EXPECT_EQ(f.passes[i].cells, s.passes[i].cells);
    EXPECT_DOUBLE_EQ(f.passes[i].areaFraction, s.passes[i].areaFraction);
  }
  ASSERT_EQ(f.curve.size(), s.curve.size());
  for (std::size_t i = 0; i < s.curve.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(f.curve[i].tai, s.curve[i].tai);
    EXPECT_EQ(f.curve[i].orbit, s.curve[i].orbit);
    EXPECT_EQ(f.curve[i].segment, s.curve[i].segment);
    EXPECT_EQ(f.curve[i].newCells, s.curve[i].newCells);
    EXPECT_DOUBLE_EQ(f.curve[i].fraction, s.curve[i].fraction);
    if (i > 0) {
      EXPECT_GE(f.curve[i].fraction, f.curve[i - 1].fraction);
    }
  }
  EXPECT_EQ(f.cells, static_cast<std::int64_t>(s.weights.size()));
  EXPECT_DOUBLE_EQ(f.fractionSeen, s.fractionSeen);
  if (!f.curve.empty()) {
    EXPECT_EQ(f.curve.back().fraction, f.fractionSeen);
  }
  EXPECT_EQ(f.hasTimeToFull, s.full);
  EXPECT_DOUBLE_EQ(f.timeToFullH, s.timeToFullH);
  EXPECT_EQ(f.gaps.hasGaps, s.gaps.hasGaps);
  EXPECT_DOUBLE_EQ(f.gaps.maxGapH, s.gaps.maxGapH);
  EXPECT_DOUBLE_EQ(f.gaps.meanGapH, s.gaps.meanGapH);
  EXPECT_DOUBLE_EQ(f.gaps.medianGapH, s.gaps.medianGapH);
}

TEST(AreaFigures, ConstructedCrossingsGiveTheHandWorkedFigures) {
  for (const Scenario &s : scenarios()) {
    SCOPED_TRACE(s.what);
    kova::AreaFigures figures;
    kova::AreaError error;
    ASSERT_TRUE(
        kova::areaFigures(cellsWeighing(s.weights), s.hits, s.windowStart, &figures, &error))
        << error.text;
    expectFigures(s, figures);
  }
}

// The tally gives the same figures whatever order the cells' results come in (as a pool of
// threads delivers them).
TEST(AreaTally, FiguresDoNotDependOnTheOrderCellsArrive) {
  for (const Scenario &s : scenarios()) {
    SCOPED_TRACE(s.what);
    const kova::AreaCells cells = cellsWeighing(s.weights);
    kova::AreaTally tally(cells);
    kova::AreaError error;
    for (std::size_t k = s.hits.size(); k-- > 0;) ASSERT_TRUE(tally.add(k, s.hits[k], &error));
    kova::AreaFigures figures;
    ASSERT_TRUE(tally.finish(s.windowStart, &figures, &error)) << error.text;
    expectFigures(s, figures);
  }
}

TEST(AreaTally, RefusesCrossingsThatDoNotFitTheCells) {
  const kova::AreaCells cells = cellsWeighing({1, 1});
  kova::AreaError error;
  {
    kova::AreaTally tally(cells);
    EXPECT_FALSE(tally.add(2, {}, &error));
    EXPECT_EQ(error.code, kova::AreaErrorCode::kBadHits);
    EXPECT_EQ(error.text, "cell 2 is not one of the area's 2 cells");
    EXPECT_TRUE(tally.add(0, {{1, kAsc, 10}}, &error));
    EXPECT_FALSE(tally.add(0, {{1, kAsc, 10}}, &error));
    EXPECT_EQ(error.text, "the crossings of cell 0 were given twice");
    EXPECT_FALSE(tally.add(1, {{3, kAsc, std::nan("")}}, &error));
    EXPECT_EQ(error.text, "cell 1: the crossing of orbit 3 is not a finite instant");
    kova::AreaFigures figures;
    figures.cells = -1;
    EXPECT_FALSE(tally.finish(0.0, &figures, &error));
    EXPECT_EQ(error.text, "no crossings were given for cell 1 (of 2)");
    EXPECT_EQ(figures.cells, -1);
    EXPECT_TRUE(tally.add(1, {}, &error));
    EXPECT_FALSE(tally.finish(HUGE_VAL, &figures, &error));
    EXPECT_TRUE(tally.finish(0.0, &figures, &error));
    EXPECT_EQ(figures.fractionSeen, 0.5);
  }
  kova::AreaFigures figures;
  EXPECT_FALSE(kova::areaFigures(cells, {{}}, 0.0, &figures, &error));
  EXPECT_EQ(error.code, kova::AreaErrorCode::kBadHits);
  EXPECT_EQ(error.text, "1 cells' crossings were given for an area of 2 cells");
}

TEST(GapHours, GapsBetweenSortedInstants) {
  struct Row {
    std::vector<double> instants;
    kova::GapHours expected;
  };
  const double h = 3600.0;
  const Row rows[] = {
      {{}, {false, 0, 0, 0}},
      {{5 * h}, {false, 0, 0, 0}},
      {{0, h, 3 * h, 7 * h}, {true, 4, 7.0 / 3.0, 2}},
      {{8 * h, 0, 3 * h, h, 7 * h}, {true, 4, 2, 1.5}},
      {{2 * h, 2 * h}, {true, 0, 0, 0}},
  };
  for (const Row &row : rows) {
    const kova::GapHours g = kova::gapHours(row.instants);
    EXPECT_EQ(g.hasGaps, row.expected.hasGaps);
    EXPECT_DOUBLE_EQ(g.maxGapH, row.expected.maxGapH);
    EXPECT_DOUBLE_EQ(g.meanGapH, row.expected.meanGapH);
    EXPECT_DOUBLE_EQ(g.medianGapH, row.expected.medianGapH);
  }
}

}  // namespace

namespace {

// On the real search: an area that is one cell of the grid has exactly the passes of the
// point search at its centre, each seeing all of it, and it is all seen at the first.
TEST(AreaFigures, AreaOfOneCellHasThePassesOfItsCentre) {
  const std::shared_ptr<const kova::Search> search = kova::Search::open({KOVA_DATA_BUILD_DIR, ""});
  ASSERT_TRUE(search->loadProblems().empty());
  kova::PointSearcher searcher(search);
  const double rows[][3] = {{30.0, -80.5, 0.5}, {-20.0, 179.75, 0.5}, {10.0, 44.0, 0.25}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row[1]);
    const kova::AreaCells cells = areatest::cellsOf(
        areatest::areaOf(areatest::polygonJson(
            {areatest::rectangle(row[0], row[1], row[0] + row[2], row[1] + row[2])})),
        row[2]);
    ASSERT_EQ(cells.cells.size(), 1u);
    kova::Query q;
    q.start = {2011, 11, 1};
    q.stop = {2011, 11, 30};
    q.latitude = cells.cells[0].lat;
    q.longitude = cells.cells[0].lon;
    q.radius = 400.0f;
    std::vector<Crossing> crossings;
    ASSERT_TRUE(searcher.findCrossings(q, &crossings).ok);
    ASSERT_GT(crossings.size(), 3u);
    const double start = areatest::taiOf("2011-11-01T00:00:00Z");
    kova::AreaFigures figures;
    kova::AreaError error;
    ASSERT_TRUE(kova::areaFigures(cells, {crossings}, start, &figures, &error)) << error.text;
    ASSERT_EQ(figures.passes.size(), crossings.size());
    std::vector<double> instants;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
      EXPECT_EQ(figures.passes[i].orbit, crossings[i].orbit);
      EXPECT_EQ(figures.passes[i].segment, crossings[i].segment);
      EXPECT_EQ(figures.passes[i].firstTai, crossings[i].crossingTai);
      EXPECT_EQ(figures.passes[i].lastTai, crossings[i].crossingTai);
      EXPECT_EQ(figures.passes[i].areaFraction, 1.0);
      instants.push_back(crossings[i].crossingTai);
    }
    ASSERT_EQ(figures.curve.size(), 1u);
    EXPECT_EQ(figures.curve[0].orbit, crossings[0].orbit);
    EXPECT_EQ(figures.fractionSeen, 1.0);
    EXPECT_TRUE(figures.hasTimeToFull);
    EXPECT_EQ(figures.timeToFullH, (crossings[0].crossingTai - start) / 3600.0);
    const kova::GapHours gaps = kova::gapHours(instants);
    EXPECT_EQ(figures.gaps.maxGapH, gaps.maxGapH);
    EXPECT_EQ(figures.gaps.medianGapH, gaps.medianGapH);
  }
}

}  // namespace
