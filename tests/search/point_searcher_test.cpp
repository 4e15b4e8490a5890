// kova::PointSearcher against kova::Search::find: for points of every kind (the dateline,
// the band's latitudes, the fixed-direction south, radius 0 and 800, the edge of the swath's
// reach and beyond it), date ranges short and long (the whole mission, through the orbit
// index, with the mission-start notice) and every failure find() reports (values, dates, the
// data sets with missing or broken files), the Result is find()'s member for member and
// pass for pass; findCrossings gives the same passes reduced to their crossings. One
// searcher answers all the queries, so that its kept step tables are used again, with new
// longitudes, and the searcher's own path and find()'s alternate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "search_data.h"

namespace {

using kova::Query;
using kova::SearchKind;
using namespace searchtest;

// A point search by dates.
Query point(kova::Date start, kova::Date stop, float lat, float lon, float radius) {
  return dateQuery(SearchKind::kPoint, start, stop, lat, lon, radius);
}

// Every member is compared exactly, floating-point times included: the two paths must give the
// same bits or text, so a tolerance here would hide a real difference.
void expectSamePass(const kova::Pass &a, const kova::Pass &b) {
  EXPECT_EQ(a.orbit, b.orbit);
  EXPECT_EQ(a.rangeKm, b.rangeKm);
  EXPECT_EQ(a.segment, b.segment);
  EXPECT_EQ(a.direction, b.direction);
  // Compares the stored bytes, not the values: a NaN matches a NaN of the same bits, and 0.0 does
  // not match -0.0, both the reverse of what == would say.
  EXPECT_EQ(std::memcmp(&a.lonMaxLat, &b.lonMaxLat, sizeof a.lonMaxLat), 0);
  EXPECT_EQ(a.orbitTime, b.orbitTime);
  EXPECT_EQ(a.crossingTai, b.crossingTai);
  EXPECT_STREQ(a.utText, b.utText);
  EXPECT_STREQ(a.lmstText, b.lmstText);
}

// With withPasses false all but the passes is compared, which is what findCrossings needs, since
// its Result carries none.
void expectSameResult(const kova::Result &a, const kova::Result &b, bool withPasses) {
  EXPECT_EQ(a.ok, b.ok);
  EXPECT_EQ(a.orbitStatus, b.orbitStatus);
  EXPECT_EQ(a.radiusUsed, b.radiusUsed);
  EXPECT_EQ(a.firstOrbit, b.firstOrbit);
  EXPECT_EQ(a.lastOrbit, b.lastOrbit);
  // A fatal check, because the loop indexes b.messages by a's size. It leaves only this function;
  // the calling test goes on with its next statement.
  ASSERT_EQ(a.messages.size(), b.messages.size());
  for (std::size_t m = 0; m < a.messages.size(); ++m) {
    EXPECT_EQ(a.messages[m].severity, b.messages[m].severity);
    EXPECT_EQ(a.messages[m].text, b.messages[m].text);
  }
  if (!withPasses) return;
  ASSERT_EQ(a.passes.size(), b.passes.size());
  for (std::size_t p = 0; p < a.passes.size(); ++p) expectSamePass(a.passes[p], b.passes[p]);
}

TEST(PointSearcher, GivesFindsResultForEveryKindOfQuery) {
  const kova::Date d0{2011, 11, 15};
  const kova::Date d1{2011, 11, 30};
  const kova::Date missionStart{1997, 11, 1};
  const kova::Date missionEnd{2015, 12, 31};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char *what;
    const char *set;
    Query query;
  };
  Query band = point(d0, d1, 30.5f, -80.5f, 780);
  band.kind = SearchKind::kBand;
  Query byOrbit = point(d0, d1, 30.5f, -80.5f, 780);
  byOrbit.byOrbit = true;
  byOrbit.firstOrbit = 79739;
  byOrbit.lastOrbit = 79800;
  const Row rows[] = {
      {"usage example", "shipped", point(d0, d1, 30.5f, -80.5f, 780)},
      {"same latitude, another longitude (kept table)", "shipped",
       point(d0, d1, 30.5f, 100.25f, 780)},
      {"same latitude and longitude, another radius", "shipped", point(d0, d1, 30.5f, -80.5f, 0)},
      {"east of the dateline", "shipped", point(d0, d1, 0.0f, 179.9f, 800)},
      {"west of the dateline", "shipped", point(d0, d1, 0.0f, -179.9f, 300)},
      {"longitude beyond 180", "shipped", point(d0, d1, -12.0f, 359.5f, 500)},
      {"longitude below -180", "shipped", point(d0, d1, 12.0f, -300.0f, 500)},
      {"band's south latitude", "shipped", point(d0, d1, 24.0f, 10.0f, 500)},
      {"near the swath's reach", "shipped", point(d0, d1, 35.3f, 10.0f, 800)},
      {"the band's north latitude: beyond the reach", "shipped", point(d0, d1, 37.0f, 10.0f, 500)},
      {"polar", "shipped", point(d0, d1, 80.0f, 0.0f, 100)},
      {"far south, fixed directions", "shipped", point(d0, d1, -35.2f, 10.0f, 400)},
      {"whole mission from before its start: the index and the notice", "shipped",
       point(missionStart, missionEnd, 30.5f, -80.5f, 800)},
      {"whole mission, another point", "shipped",
       point(missionStart, missionEnd, -20.0f, 45.0f, 260)},
      // Several years through the orbit index: the orbit after the range's last (29257)
      // covers the point, and the searcher must leave it out as find() does.
      {"three years through the index, its last orbit just past the range", "shipped",
       point({2000, 1, 1}, {2003, 1, 1}, 30.5f, -80.5f, 800)},
      {"beyond the table, through the fit", "shipped",
       point({2013, 1, 1}, {2015, 6, 30}, 5.0f, -60.0f, 800)},
      {"across the leap second of 2012", "shipped",
       point({2012, 6, 29}, {2012, 7, 2}, 0.0f, 0.0f, 800)},
      {"nothing found", "nothing", point({2012, 6, 30}, {2012, 7, 1}, 0.0f, 0.0f, 100)},
      {"the band search (find's own)", "shipped", band},
      {"an orbit range (find's own)", "shipped", byOrbit},
      {"latitude not a number", "shipped", point(d0, d1, nan, 0, 100)},
      {"latitude out of range", "shipped", point(d0, d1, 91.0f, 0, 100)},
      {"start after stop", "shipped", point(d1, d0, 0, 0, 100)},
      {"year before the mission", "shipped", point({1996, 12, 1}, d1, 0, 0, 100)},
      {"parameter file missing: warnings per step", "no_params", point(d0, d1, 30.5f, -80.5f, 60)},
      {"long.dat missing", "no_long", point(d0, d1, 30.5f, -80.5f, 100)},
      {"long.dat broken", "broken_long", point(d0, d1, 30.5f, -80.5f, 100)},
      {"no leap-second table", "no_leapsec", point(d0, d1, 30.5f, -80.5f, 100)},
  };
  std::map<std::string, std::unique_ptr<kova::PointSearcher>> searchers;
  for (int round = 0; round < 2; ++round) {
    for (const Row &row : rows) {
      SCOPED_TRACE(std::string(row.what) + (round == 0 ? "" : ", again"));
      const auto search = searchOn(row.set);
      auto &searcher = searchers[row.set];
      if (!searcher) searcher = std::make_unique<kova::PointSearcher>(search);
      const kova::Result expected = search->find(row.query);
      expectSameResult(searcher->find(row.query), expected, true);
      std::vector<kova::Crossing> crossings = {{1, kova::Segment::kAscending, 2.0}};
      const kova::Result reduced = searcher->findCrossings(row.query, &crossings);
      expectSameResult(reduced, expected, false);
      EXPECT_TRUE(reduced.passes.empty());
      ASSERT_EQ(crossings.size(), expected.ok ? expected.passes.size() : 0u);
      for (std::size_t p = 0; p < crossings.size(); ++p) {
        EXPECT_EQ(crossings[p].orbit, expected.passes[p].orbit);
        EXPECT_EQ(crossings[p].segment, expected.passes[p].segment);
        EXPECT_EQ(crossings[p].crossingTai, expected.passes[p].crossingTai);
      }
    }
  }
  // The whole mission did go through many passes (the index's path).
  const kova::Result mission =
      searchers["shipped"]->find(point(missionStart, missionEnd, 30.5f, -80.5f, 800));
  EXPECT_GT(mission.passes.size(), 20000u);
}

}  // namespace
