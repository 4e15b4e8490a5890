// A matchups run through runMatchups against the single point's own search: the passes of a
// record are the point's passes over a long range filtered by the window, at the window's
// edges (exactly +-MINUTES in, a second beyond out), across midnight and across the leap
// second of 2012-06-30; records without a pass under --all; shards and threads; refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "formats.h"
#include "kova_area.h"
#include "plan.h"
#include "plan_matchups.h"
#include "search_data.h"

namespace {

const kova::Search &shippedSearch() {
  static const std::shared_ptr<const kova::Search> search =
      kova::Search::open({searchtest::dataSet("shipped").string(), ""});
  return *search;
}

double taiOf(const std::string &utc) {
  double tai = 0.0;
  std::string why;
  EXPECT_TRUE(kova::parseIsoInstant(shippedSearch().leapSeconds(), utc, &tai, &why)) << why;
  return tai;
}

// The single point's passes over [start, stop], as the point run lists them.
std::vector<kova::PassRecord> pointPasses(float lat, float lon, float radius,
                                          date::year_month_day start, date::year_month_day stop) {
  kova::PlanRequest r;
  r.start = start;
  r.stop = stop;
  r.latitude = lat;
  r.longitude = lon;
  r.radius = radius;
  r.format = kova::PlanFormat::kCsv;
  const kova::PlanResult result = kova::runPlan(shippedSearch(), r, {});
  EXPECT_TRUE(result.ok()) << result.failureText;
  return result.ok() ? result.points.front().passes : std::vector<kova::PassRecord>();
}

kova::Observation record(const std::string &name, float lat, float lon, float radius, double tai) {
  kova::Observation o;
  o.name = name;
  o.latitude = lat;
  o.longitude = lon;
  o.radius = radius;
  o.tai = tai;
  o.timeText = "T" + name;
  o.line = 2;
  return o;
}

kova::MatchupRequest request(std::vector<kova::Observation> records, double within, int threads) {
  kova::MatchupRequest r;
  r.observations = std::move(records);
  r.withinMinutes = within;
  r.threads = threads;
  return r;
}

struct Place {
  float lat, lon, radius;
};
// Passes of 2005-01-05T04:30:50Z (orbit 40699) and 2005-01-06T08:28:30Z (orbit 40717).
constexpr Place kFlorida{30.5f, -80.5f, 40.0f};
// A pass of 2012-06-30T22:57:57Z (orbit 83308), an hour before the leap second.
constexpr Place kBengal{10.0f, 90.0f, 300.0f};

struct WindowRow {
  const char *what;
  Place place;
  double recordTai;
  double withinMinutes;
  int orbitIn;   // a pass the row's window must hold (0: none)
  int orbitOut;  // a pass it must not (0: none)
};

TEST(PlanMatchups, RecordsHoldThePointsPassesWithinTheirWindow) {
  const std::vector<kova::PassRecord> florida =
      pointPasses(kFlorida.lat, kFlorida.lon, kFlorida.radius, date::year(2004) / 12 / 25,
                  date::year(2005) / 1 / 15);
  const std::vector<kova::PassRecord> bengal =
      pointPasses(kBengal.lat, kBengal.lon, kBengal.radius, date::year(2012) / 6 / 25,
                  date::year(2012) / 7 / 5);
  double c40699 = 0.0, c83308 = 0.0;
  for (const kova::PassRecord &p : florida) {
    if (p.pass.orbit == 40699) c40699 = p.pass.crossingTai;
  }
  for (const kova::PassRecord &p : bengal) {
    if (p.pass.orbit == 83308) c83308 = p.pass.crossingTai;
  }
  ASSERT_NE(c40699, 0.0);
  ASSERT_NE(c83308, 0.0);
  // 2012-07-01T00:00:30Z: 23:59:00 UTC, then the 61 s of that minute (its leap second), then
  // 30 s; 23:59:60Z is 60 s after 23:59:00.
  const double halfPastLeap = taiOf("2012-06-30T23:59:00Z") + 91.0;
  const double leapSecond = taiOf("2012-06-30T23:59:00Z") + 60.0;
  const double sinceLeapPass = halfPastLeap - c83308;  // seconds, the leap second included

  const WindowRow rows[] = {
      {"at the crossing", kFlorida, c40699, 0.0, 40699, 0},
      {"exactly MINUTES after it", kFlorida, c40699 + 3600.0, 60.0, 40699, 0},
      {"exactly MINUTES before it", kFlorida, c40699 - 3600.0, 60.0, 40699, 0},
      {"a second beyond, after", kFlorida, c40699 + 3601.0, 60.0, 0, 40699},
      {"a second beyond, before", kFlorida, c40699 - 3601.0, 60.0, 0, 40699},
      {"across midnight", kFlorida, taiOf("2005-01-05T23:50:00Z"), 600.0, 40717, 40699},
      {"a day either side", kFlorida, taiOf("2005-01-05T18:00:00Z"), 1440.0, 40717, 0},
      {"at the leap second", kBengal, leapSecond, 70.0, 83308, 0},
      {"the leap second counted, in", kBengal, halfPastLeap, sinceLeapPass / 60.0, 83308, 0},
      {"the leap second counted, out", kBengal, halfPastLeap, (sinceLeapPass - 0.5) / 60.0, 0,
       83308},
  };
  for (const WindowRow &row : rows) {
    SCOPED_TRACE(row.what);
    const kova::MatchupRequest r =
        request({record(row.what, row.place.lat, row.place.lon, row.place.radius, row.recordTai)},
                row.withinMinutes, 1);
    const kova::MatchupResult result = kova::runMatchups(shippedSearch(), r, {});
    ASSERT_TRUE(result.ok()) << result.failureText;
    ASSERT_EQ(result.records.size(), 1u);
    const kova::MatchupRecord &got = result.records.front();

    // The point's passes filtered by the window, on TAI seconds.
    const std::vector<kova::PassRecord> &all = row.place.lat == kFlorida.lat ? florida : bengal;
    std::vector<int> want;
    std::vector<double> wantOffsets;
    for (const kova::PassRecord &p : all) {
      const double offset = p.pass.crossingTai - row.recordTai;
      if (std::fabs(offset) <= row.withinMinutes * 60.0) {
        want.push_back(p.pass.orbit);
        wantOffsets.push_back(offset / 60.0);
      }
    }
    std::vector<int> orbits;
    for (const kova::PassRecord &p : got.passes) orbits.push_back(p.pass.orbit);
    EXPECT_EQ(orbits, want);
    EXPECT_EQ(got.offsetsMin, wantOffsets);
    const auto holds = [&](int orbit) {
      for (int o : orbits) {
        if (o == orbit) return true;
      }
      return false;
    };
    if (row.orbitIn != 0) {
      EXPECT_TRUE(holds(row.orbitIn));
    }
    if (row.orbitOut != 0) {
      EXPECT_FALSE(holds(row.orbitOut));
    }
    // The pass's texts are the point run's own.
    for (const kova::PassRecord &p : got.passes) {
      for (const kova::PassRecord &q : all) {
        if (q.pass.orbit != p.pass.orbit) continue;
        EXPECT_EQ(p.crossingUtc, q.crossingUtc);
        EXPECT_EQ(p.lmst, q.lmst);
        EXPECT_EQ(p.pass.rangeKm, q.pass.rangeKm);
      }
    }
  }
  // The instants the rows use are those the records' texts give.
  EXPECT_EQ(taiOf("2012-06-30T23:59:60Z"), leapSecond);
  EXPECT_EQ(taiOf("2012-07-01T00:00:30Z"), halfPastLeap);
}

// Records with and without passes: under --all each record without a pass is one row with
// empty pass fields (json: null), beyond the swath's reach included; without it they are left
// out.
TEST(PlanMatchups, AllListsRecordsWithoutAPass) {
  const double t = taiOf("2005-01-05T04:00:00Z");
  std::vector<kova::Observation> records = {
      record("near", kFlorida.lat, kFlorida.lon, kFlorida.radius, t),
      record("far, in time", kFlorida.lat, kFlorida.lon, kFlorida.radius, t + 86400.0 * 3),
      record("polar", 89.0f, 0.0f, 20.0f, t),
  };
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "--all" : "pairs only");
    kova::MatchupRequest r = request(records, 60.0, 2);
    r.all = all;
    const kova::MatchupResult result = kova::runMatchups(shippedSearch(), r, {});
    ASSERT_TRUE(result.ok()) << result.failureText;
    ASSERT_EQ(result.records.size(), 3u);
    EXPECT_EQ(result.records[0].passes.size(), 1u);
    EXPECT_TRUE(result.records[1].passes.empty());
    EXPECT_TRUE(result.records[2].beyondReach);
    EXPECT_EQ(result.matched, 1);
    EXPECT_EQ(result.beyondReach, 1);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0],
              "1 of the 3 records lie north or south of the swath's reach and have no passes");

    const std::string csv = kova::renderMatchups(r, result);
    const std::string head =
        "name,lat,lon,time,radius_km,orbit,range_km,segment,direction,crossing_utc,"
        "crossing_tai,lmst,lon_max_lat,sun_elevation_deg,offset_min\r\n";
    const std::string pair =
        "near,30.5,-80.5,Tnear,40,40699,40,ascending,SE,2005-01-05T04:30:50Z,"
        "379053054.82506716,23:08:50,-48.146,-75.1,30.";
    ASSERT_EQ(csv.compare(0, head.size(), head), 0) << csv;
    EXPECT_EQ(csv.compare(head.size(), pair.size(), pair), 0) << csv;
    const std::string empty =
        "\"far, in time\",30.5,-80.5,\"Tfar, in time\",40,,,,,,,,,,\r\npolar,89,0,Tpolar,20,,,,,,,"
        ",,,\r\n";
    const bool listed = csv.find(empty) != std::string::npos;
    EXPECT_EQ(listed, all) << csv;

    r.format = kova::PlanFormat::kJson;
    const std::string json = kova::renderMatchups(r, result);
    const bool nulls =
        json.find(
            "\"name\": \"polar\", \"lat\": 89, \"lon\": 0, \"time\": \"Tpolar\", "
            "\"radius_km\": 20, \"pass\": null, \"offset_min\": null}") != std::string::npos;
    EXPECT_EQ(nulls, all) << json;
  }
}

// The shards' outputs, concatenated in order, are the whole run's; any number of threads
// gives the same.
TEST(PlanMatchups, ShardsConcatenateToTheWholeOnAnyThreads) {
  std::vector<kova::Observation> records;
  const double start = taiOf("2005-01-01T00:00:00Z");
  for (int i = 0; i < 11; ++i) {
    records.push_back(record("r" + std::to_string(i), kFlorida.lat + 0.1f * static_cast<float>(i),
                             kFlorida.lon, 100.0f, start + 43200.0 * i));
  }
  kova::MatchupRequest whole = request(records, 720.0, 1);
  whole.all = true;
  const kova::MatchupResult one = kova::runMatchups(shippedSearch(), whole, {});
  ASSERT_TRUE(one.ok()) << one.failureText;
  const std::string expected = kova::renderMatchups(whole, one);
  EXPECT_GT(one.pairs, 0);

  whole.threads = 4;
  EXPECT_EQ(kova::renderMatchups(whole, kova::runMatchups(shippedSearch(), whole, {})), expected);

  std::string joined;
  std::int64_t pairs = 0;
  for (int k = 1; k <= 3; ++k) {
    kova::MatchupRequest part = whole;
    part.shard = kova::Shard{k, 3};
    const kova::MatchupResult result = kova::runMatchups(shippedSearch(), part, {});
    ASSERT_TRUE(result.ok()) << result.failureText;
    joined += kova::renderMatchups(part, result);
    pairs += result.pairs;
  }
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(pairs, one.pairs);
}

TEST(PlanMatchups, StopTokenEndsTheRun) {
  std::atomic<bool> stop{true};
  kova::RunControl control;
  control.stop = kova::StopToken(&stop);
  const kova::MatchupRequest r = request(
      {record("a", kFlorida.lat, kFlorida.lon, 40.0f, taiOf("2005-01-05T04:00:00Z"))}, 60.0, 2);
  const kova::MatchupResult result = kova::runMatchups(shippedSearch(), r, control);
  EXPECT_EQ(result.failure, kova::Failure::kStopped);
  EXPECT_EQ(result.failureText, "the run was stopped before its end");
}

// The options as the command line and the server read them, and a request of values.
TEST(PlanMatchups, RefusesOptionsWithTheirWords) {
  struct Row {
    std::vector<std::pair<std::string, const char *>> options;  // null value: a flag
    std::string error;
  };
  const Row rows[] = {
      {{{"within", "-1"}}, "--within: -1 is outside 0 .. 43200"},
      {{{"within", "43201"}}, "--within: 43201 is outside 0 .. 43200"},
      {{{"within", "an hour"}}, "--within: 'an hour' is not a number of minutes"},
      {{{"within", "nan"}}, "--within: 'nan' is not a number of minutes"},
      {{{"format", "kml"}}, "--format: 'kml' is not one of csv, json (a matchups run)"},
      {{{"radius", "900"}}, "--radius: 900 is outside 0 .. 800"},
      {{{"shard", "3/2"}}, "--shard: '3/2' is not K/N with 1 <= K <= N <= 1000000 (such as 2/8)"},
      {{{"all", "yes"}}, "option '--all' takes no value"},
      {{{"within", "5"}, {"within", "6"}}, "option '--within' given more than once"},
      {{{"lat", "5"}}, "unknown option '--lat'"},
      {{{"observations", ""}}, "--observations: the file name is empty"},
      {{{"observations", "f.csv"}}, "missing --within"},
      {{{"within", "5"}}, "missing --observations"},
      {{{"observations", "f.csv"}, {"within", "5"}}, "--observations: the file has no records"},
  };
  for (const Row &row : rows) {
    kova::MatchupRequest r;
    kova::MatchupOptionReader reader(&r);
    std::string error;
    bool read = true;
    for (const auto &option : row.options) {
      const std::string value = option.second == nullptr ? "" : option.second;
      if (!reader.read(option.first, option.second == nullptr ? nullptr : &value, &error)) {
        read = false;
        break;
      }
    }
    if (read) error = kova::validateMatchupRequest(r);
    EXPECT_EQ(error, row.error);
  }
  // Through runMatchups, as the validator's text.
  kova::MatchupRequest r = request({record("a", 0.0f, 0.0f, 20.0f, 0.0)}, 60.0, 1);
  r.withinMinutes = -2.0;
  const kova::MatchupResult result = kova::runMatchups(shippedSearch(), r, {});
  EXPECT_EQ(result.failure, kova::Failure::kValues);
  EXPECT_EQ(result.failureText, "--within: -2 is outside 0 .. 43200");
}

}  // namespace
