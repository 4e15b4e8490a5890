// kova::Search against the programs: for a set of queries (the point and the band, a
// dateline crossing, the mission's first days, the fit beyond the table, nothing found) and
// for the failures (missing and broken files, a bounds failure, values and dates out of
// range), the messages' texts followed by finderReport are the program's standard output
// (source line numbers masked), the status is the program's, and every failure comes back
// as a value while the test process goes on asking.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "mission.h"
#include "search_data.h"

namespace {

using kova::Query;
using kova::SearchKind;
using namespace searchtest;

struct Row {
  const char *what;
  const char *set;
  Query query;
  bool ok;
  kova::Failure failure = kova::Failure::kNone;  // the code beside the messages
};

// The query's answer against the program run on the same data.
void expectTheProgramsOutput(const Row &row) {
  SCOPED_TRACE(row.what);
  const kova::Result result = searchOn(row.set)->find(row.query);
  const kovatest::ProgramRun program = runProgram(row.query, dataSet(row.set));
  EXPECT_EQ(result.ok, row.ok);
  EXPECT_EQ(result.failure, row.failure) << kova::failureName(result.failure);
  // The reach is given with its failure only: the narrowest step's, to 0.1 degree.
  EXPECT_EQ(result.reachDeg, row.failure == kova::Failure::kBeyondReach ? 35.3 : 0.0);
  EXPECT_EQ(program.exitStatus, row.ok ? 0 : 1);
  EXPECT_EQ(kovatest::maskLineNumbers(printed(row.query, result)),
            kovatest::maskLineNumbers(program.out));
  if (!result.ok) {
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages.back().severity, kova::Severity::kError);
    EXPECT_TRUE(result.passes.empty());
  }
}

TEST(SearchInterface, PassesAreThoseOfTheProgramsReports) {
  const SearchKind P = SearchKind::kPoint;
  const SearchKind B = SearchKind::kBand;
  const Row rows[] = {
      {"usage example", "shipped", dateQuery(P, {2011, 11, 15}, {2011, 11, 30}, 30.5f, -80.5f, 780),
       true},
      {"usage example, band", "shipped",
       dateQuery(B, {2011, 11, 15}, {2011, 11, 30}, 30.5f, -80.5f, 780), true},
      {"dateline crossing east", "shipped",
       dateQuery(P, {2011, 11, 15}, {2011, 11, 20}, -10.0f, 179.9f, 800), true},
      {"dateline crossing west", "shipped",
       dateQuery(P, {2011, 11, 15}, {2011, 11, 20}, 10.0f, -179.8f, 400), true},
      {"band across the dateline", "shipped",
       dateQuery(B, {2011, 11, 15}, {2011, 11, 20}, 80.0f, 178.0f, 300), true},
      {"mission's first days", "shipped",
       dateQuery(P, {1997, 12, 1}, {1997, 12, 12}, 30.5f, -80.5f, 500), true},
      {"mission's first days, band", "shipped",
       dateQuery(B, {1997, 12, 1}, {1997, 12, 12}, 30.5f, -80.5f, 500), true},
      {"both dates before the mission", "shipped",
       dateQuery(P, {1997, 11, 1}, {1997, 11, 30}, 30.0f, -80.0f, 300), true},
      {"beyond the table, from the fit", "shipped",
       dateQuery(P, {2011, 12, 15}, {2012, 1, 10}, -20.0f, 100.0f, 200), true},
      {"longitude not normalised", "shipped",
       dateQuery(P, {2011, 11, 15}, {2011, 11, 18}, 20.0f, 300.0f, 250), true},
      {"far south, fixed directions", "shipped",
       dateQuery(P, {2011, 11, 15}, {2011, 11, 25}, -35.2f, 10.0f, 400), true},
      {"the mission's end", "shipped", dateQuery(P, {2015, 12, 20}, {2015, 12, 31}, 0, 0, 800),
       true},
      {"nothing found", "nothing", dateQuery(P, {2011, 11, 15}, {2011, 11, 16}, 30.5f, -80.5f, 100),
       true},
  };
  for (const Row &row : rows) expectTheProgramsOutput(row);
}

// The values the report does not print: the crossing at full precision rounds to the UT
// text, the orbit's time and L are the tables', and an orbit-range query over the range a
// date query searched gives the same passes without the notice.
TEST(SearchInterface, FullPrecisionFieldsAgreeWithTheReportedTexts) {
  const kova::Search &search = *searchOn("shipped");
  const Query q = dateQuery(SearchKind::kPoint, {1997, 12, 1}, {1997, 12, 20}, 30.5f, -80.5f, 780);
  const kova::Result byDate = search.find(q);
  ASSERT_TRUE(byDate.ok);
  ASSERT_GT(byDate.passes.size(), 10u);
  EXPECT_EQ(byDate.orbitStatus, 1);
  EXPECT_EQ(byDate.firstOrbit, kova::mission::kFirstOrbit);
  EXPECT_EQ(byDate.radiusUsed, 780.0f);
  for (const kova::Pass &p : byDate.passes) {
    SCOPED_TRACE(p.orbit);
    char minute[64] = {};
    ASSERT_EQ(search.leapSeconds().taiToUtc(p.crossingTai + 30.0, minute), TIME_OK);
    minute[10] = ' ';
    EXPECT_EQ(std::string(minute, 16), p.utText);
    // The crossing lies within one orbit of the orbit's time (the polynomial's minutes).
    EXPECT_LT(std::fabs(p.crossingTai - p.orbitTime), 100.0 * 60.0);
    EXPECT_GE(p.lonMaxLat, -180.0f);
    EXPECT_LE(p.lonMaxLat, 180.0f);
    EXPECT_EQ(p.rangeKm % 20, 0);
    EXPECT_EQ(p.direction == kova::Direction::kNone, p.rangeKm == 20);
  }

  Query byOrbit = q;
  byOrbit.byOrbit = true;
  byOrbit.firstOrbit = byDate.firstOrbit;
  byOrbit.lastOrbit = byDate.lastOrbit;
  const kova::Result orbits = search.find(byOrbit);
  ASSERT_TRUE(orbits.ok);
  EXPECT_TRUE(orbits.messages.empty());
  ASSERT_EQ(orbits.passes.size(), byDate.passes.size());
  for (std::size_t i = 0; i < orbits.passes.size(); ++i) {
    EXPECT_EQ(orbits.passes[i].orbit, byDate.passes[i].orbit);
    EXPECT_EQ(orbits.passes[i].crossingTai, byDate.passes[i].crossingTai);
  }

  // A reversed orbit range is searched as the programs search it: 16 orbits on from the first.
  byOrbit.firstOrbit = 79800;
  byOrbit.lastOrbit = 5;
  const kova::Result reversed = search.find(byOrbit);
  ASSERT_TRUE(reversed.ok);
  EXPECT_EQ(reversed.firstOrbit, 79800);
  EXPECT_EQ(reversed.lastOrbit, 79816);
  EXPECT_EQ(search.lastTableOrbit(), 80000);
  // Orbit times: the table's last row (seconds after the reference instant), then the fit.
  EXPECT_DOUBLE_EQ(search.orbitTime(80000), 441227873.0 + 155681681.1);
  EXPECT_DOUBLE_EQ(search.orbitTime(80001), 596909554.4840 + 5543.3398);
  EXPECT_DOUBLE_EQ(search.orbitTime(100000), 596909554.4840 + 20000 * 5543.3398);
  EXPECT_FLOAT_EQ(search.model().inclination, 34.968f);
}

// A stop token ends a query as soon as the orbit loop asks it, with its own code and no
// error message (the notices before the loop stay): a deadline already past, or a flag set, on Search::find and on a PointSearcher
// (both of its walks: a short range orbit by orbit, a long one through the index). A token
// that never asks changes nothing.
TEST(SearchInterface, AStopTokenEndsTheQueryWithTheStoppedCode) {
  const auto search = kova::Search::open({dataSet("shipped").string(), ""});
  const Query shortRange =
      dateQuery(SearchKind::kPoint, {2011, 11, 15}, {2011, 11, 30}, 30.5f, -80.5f, 780);
  const Query wholeMission =
      dateQuery(SearchKind::kPoint, {1997, 12, 7}, {2015, 12, 31}, 30.5f, -80.5f, 780);
  std::atomic<bool> flag{true};
  const kova::StopToken tokens[] = {
      kova::StopToken(kova::StopToken::Clock::now() - std::chrono::seconds(1)),
      kova::StopToken(&flag),
  };
  kova::PointSearcher searcher(search);
  for (const Query &base : {shortRange, wholeMission}) {
    for (const kova::StopToken &token : tokens) {
      Query q = base;
      q.stopToken = token;
      std::vector<kova::Crossing> crossings;
      const kova::Result results[] = {search->find(q), searcher.find(q),
                                      searcher.findCrossings(q, &crossings)};
      for (const kova::Result &r : results) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, kova::Failure::kStopped);
        EXPECT_TRUE(r.passes.empty());
        for (const kova::Message &m : r.messages) {
          EXPECT_NE(m.severity, kova::Severity::kError) << m.text;  // only the notices
        }
      }
      EXPECT_TRUE(crossings.empty());
    }
    Query q = base;
    std::atomic<bool> unset{false};
    q.stopToken = kova::StopToken(&unset, kova::StopToken::Clock::now() + std::chrono::hours(1));
    const kova::Result asked = search->find(q);
    const kova::Result plain = search->find(base);
    ASSERT_TRUE(asked.ok);
    EXPECT_EQ(asked.failure, kova::Failure::kNone);
    EXPECT_EQ(asked.passes.size(), plain.passes.size());
    EXPECT_EQ(searcher.find(q).passes.size(), plain.passes.size());
  }
}

TEST(SearchInterface, FailuresComeBackAsValuesWithTheProgramsMessages) {
  const SearchKind P = SearchKind::kPoint;
  const SearchKind B = SearchKind::kBand;
  const kova::Date d0{2011, 11, 15};
  const kova::Date d1{2011, 11, 16};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {"long.dat missing", "no_long", dateQuery(P, d0, d1, 30.5f, -80.5f, 100), false,
       kova::Failure::kTables},
      {"long.dat missing, band", "no_long", dateQuery(B, d0, d1, 30.5f, -80.5f, 100), false,
       kova::Failure::kTables},
      {"pred_fit.dat missing", "no_pred_fit", dateQuery(P, d0, d1, 30.5f, -80.5f, 100), false,
       kova::Failure::kTables},
      {"long.dat broken in row 2", "broken_long", dateQuery(P, d0, d1, 30.5f, -80.5f, 100), false,
       kova::Failure::kTables},
      {"pred_fit.dat short", "broken_pred_fit", dateQuery(P, d0, d1, 30.5f, -80.5f, 100), false,
       kova::Failure::kTables},
      {"no leap-second table", "no_leapsec", dateQuery(P, d0, d1, 30.5f, -80.5f, 100), false,
       kova::Failure::kDates},
      {"parameter file missing: warnings per step", "no_params",
       dateQuery(P, d0, d1, 30.5f, -80.5f, 60), true},
      {"parameter file out of tolerance, band", "faulty_params",
       dateQuery(B, d0, d1, 30.5f, -80.5f, 60), true},
      {"beyond the swath's reach", "shipped", dateQuery(P, d0, d1, 80.0f, 0, 100), false,
       kova::Failure::kBeyondReach},
      {"beyond the reach after default warnings", "no_params", dateQuery(P, d0, d1, 80.0f, 0, 60),
       false, kova::Failure::kBeyondReach},
      {"year before the mission", "shipped", dateQuery(P, {1996, 12, 1}, d1, 0, 0, 100), false,
       kova::Failure::kValues},
      {"month 13", "shipped", dateQuery(P, {2011, 13, 1}, d1, 0, 0, 100), false,
       kova::Failure::kValues},
      {"day 32", "shipped", dateQuery(P, d0, {2011, 11, 32}, 0, 0, 100), false,
       kova::Failure::kValues},
      {"start after stop", "shipped", dateQuery(P, d1, d0, 0, 0, 100), false,
       kova::Failure::kDates},
      {"latitude not a number", "shipped", dateQuery(P, d0, d1, nan, 0, 100), false,
       kova::Failure::kValues},
      {"longitude beyond 360", "shipped", dateQuery(P, d0, d1, 0, 361.0f, 100), false,
       kova::Failure::kValues},
      {"radius beyond 800", "shipped", dateQuery(B, d0, d1, 0, 0, 800.5f), false,
       kova::Failure::kValues},
  };
  for (const Row &row : rows) expectTheProgramsOutput(row);

  // What could not be read is known after open, and the object keeps answering.
  const kova::Search &noLong = *searchOn("no_long");
  ASSERT_EQ(noLong.loadProblems().size(), 1u);
  EXPECT_NE(noLong.loadProblems()[0].text.find("when opening file, long.dat"), std::string::npos);
  EXPECT_EQ(noLong.lastTableOrbit(), 0);
  EXPECT_TRUE(std::isnan(noLong.orbitTime(80000)));
  EXPECT_FALSE(noLong.find(dateQuery(P, d0, d1, 0, 0, 100)).ok);
  EXPECT_FALSE(searchOn("no_leapsec")->loadProblems().empty());
  EXPECT_EQ(searchOn("no_leapsec")->leapSeconds().status(), LEAPSEC_NO_FILE);
  EXPECT_TRUE(searchOn("shipped")->loadProblems().empty());
  const kova::Search &noParams = *searchOn("no_params");
  ASSERT_EQ(noParams.loadProblems().size(), 1u);
  EXPECT_EQ(noParams.loadProblems()[0].severity, kova::Severity::kWarning);

  // A data directory that does not exist: every file is a problem, nothing crashes.
  const auto nowhere = kova::Search::open({(kovatest::scratchRoot() / "absent").string(), ""});
  EXPECT_EQ(nowhere->loadProblems().size(), 4u);
  const kova::Result answer = nowhere->find(dateQuery(P, d0, d1, 0, 0, 100));
  EXPECT_FALSE(answer.ok);
  ASSERT_EQ(answer.messages.size(), 1u);
  EXPECT_EQ(answer.messages[0].text.rfind("\nStart date UTCA to TAI conversion failed", 0), 0u);
}

TEST(SearchInterface, NamesOfTheEnumerations) {
  EXPECT_STREQ(kova::directionName(kova::Direction::kNE), "NE");
  EXPECT_STREQ(kova::directionName(kova::Direction::kNW), "NW");
  EXPECT_STREQ(kova::directionName(kova::Direction::kSE), "SE");
  EXPECT_STREQ(kova::directionName(kova::Direction::kSW), "SW");
  EXPECT_STREQ(kova::directionName(kova::Direction::kNone), "");
  EXPECT_STREQ(kova::segmentName(kova::Segment::kAscending), "ascending");
  EXPECT_STREQ(kova::segmentName(kova::Segment::kDescending), "descending");
}

}  // namespace
