// Tests of the matchups' parts: parseIsoInstant against the time library's conversions of
// the same instants written in UTC, parseObservationsCsv on a file using every rule and on
// each refusal, matchObservation at the window's edges, across midnight and across a leap
// second, and the whole on the real point search: the passes a record's search finds within
// its window are those a month's search finds there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "area_test_support.h"

namespace {

using areatest::leaps;
using areatest::taiOf;

TEST(ParseIsoInstant, InstantsAreTheirUtcEquivalents) {
  struct Row {
    const char *text;
    const char *utc;  // the same instant in the time library's UTC form
    double plusSeconds;
  };
  const Row rows[] = {
      {"1993-01-01T00:00:00Z", "1993-01-01T00:00:00Z", 0},
      {"2011-11-15T02:02Z", "2011-11-15T02:02:00Z", 0},
      {"2011-11-15T07:32:14+0530", "2011-11-15T02:02:14Z", 0},
      {"2011-11-15T07:32:14+05:30", "2011-11-15T02:02:14Z", 0},
      {"2011-11-14T21:02:14-05", "2011-11-15T02:02:14Z", 0},
      {"2012-06-30T12:00:00-00:00", "2012-06-30T12:00:00Z", 0},
      {"2012-03-01T00:30+01:00", "2012-02-29T23:30:00Z", 0},
      {"2011-12-31T23:00-02:00", "2012-01-01T01:00:00Z", 0},
      {"2012-06-30T12:00:00.123456789Z", "2012-06-30T12:00:00Z", 0.123456789},
      // The leap second at the end of 2012-06-30, in UTC and in two zones.
      {"2012-06-30T23:59:60Z", "2012-06-30T23:59:59Z", 1},
      {"2012-06-30T23:59:60.5Z", "2012-06-30T23:59:59Z", 1.5},
      {"2012-07-01T01:59:60+02:00", "2012-06-30T23:59:59Z", 1},
      {"2012-06-30T18:29:60-0530", "2012-06-30T23:59:59Z", 1},
      {"2012-07-01T00:00:00Z", "2012-06-30T23:59:59Z", 2},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    double tai = -1.0;
    std::string why;
    ASSERT_TRUE(kova::parseIsoInstant(leaps(), row.text, &tai, &why)) << why;
    EXPECT_EQ(tai, taiOf(row.utc) + row.plusSeconds);
  }
  double epoch = -1.0;
  std::string why;
  ASSERT_TRUE(kova::parseIsoInstant(leaps(), "1993-01-01T00:00:00Z", &epoch, &why));
  EXPECT_EQ(epoch, 0.0) << "TaiSeconds count from 1993-01-01T00:00:00 UTC";
}

TEST(ParseIsoInstant, RefusesWhatIsNotAStrictInstant) {
  struct Row {
    const char *text;
    const char *why;
  };
  const Row rows[] = {
      {"2012-06-30 12:00Z", "is not an ISO 8601 date and time"},
      {"2012-06-30t12:00z", "is not an ISO 8601 date and time"},
      {"20120630T120000Z", "is not an ISO 8601 date and time"},
      {"2012-06-30", "has no time of day"},
      {"2012-06-30T12:00", "has no zone: end it with Z for UTC or an offset such as +02:00"},
      {"2012-06-30T12:00:00", "has no zone"},
      {"2012-06-30T12Z", "is not an ISO 8601 date and time"},
      {"2012-06-30T12:00:0Z", "the seconds are not two digits"},
      {"2012-06-30T12:00:00.Z", "the fraction of a second must have 1 to 9 digits"},
      {"2012-06-30T12:00:00.1234567890Z", "the fraction of a second must have 1 to 9 digits"},
      {"2012-06-30T12:00:00,5Z", "',' where the zone"},
      {"2012-06-30T12:00+2:00", "the offset is not +hh, +hh:mm or +hhmm"},
      {"2012-06-30T12:00+02:0", "the offset is not +hh, +hh:mm or +hhmm"},
      {"2012-06-30T12:00+24:00", "offset 24:00 is outside 00:00 .. 23:59"},
      {"2012-06-30T12:00+02:60", "offset 02:60 is outside"},
      {"2012-06-30T12:00Zjunk", "'junk' follows the zone"},
      {"2012-06-30T12:00+02:00:00", "':00' follows the zone"},
      {"2012-13-01T00:00Z", "month 13 is outside 01 .. 12"},
      {"2012-00-01T00:00Z", "month 00 is outside 01 .. 12"},
      {"2011-02-29T00:00Z", "2011-02 has no day 29"},
      {"2012-04-31T00:00Z", "2012-04 has no day 31"},
      {"2012-04-00T00:00Z", "2012-04 has no day 00"},
      {"2012-06-30T24:00Z", "hour 24 is outside 00 .. 23"},
      {"2012-06-30T12:60Z", "minute 60 is outside 00 .. 59"},
      {"2012-06-30T12:00:61Z", "second 61 is outside 00 .. 60"},
      {"2012-06-30T12:59:60Z", "second 60 is a leap second, which falls at 23:59:60 UTC only"},
      {"2012-07-01T00:59:60+02:00", "(this is 22:59:60 UTC)"},
      {"2012-06-29T23:59:60Z", "no leap second ended 2012-06-29"},
      {"", "is not an ISO 8601 date and time"},
      {"2012-06-30T12:00Z\n", "'\\n' follows the zone"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    double tai = -1.0;
    std::string why;
    EXPECT_FALSE(kova::parseIsoInstant(leaps(), row.text, &tai, &why));
    EXPECT_NE(why.find(row.why), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    EXPECT_EQ(tai, -1.0);
  }
}

TEST(ParseIsoInstant, UnusableTableConvertsNothing) {
  const std::shared_ptr<const kova::LeapSecondTable> none =
      kova::LeapSecondTable::load(std::string(KOVA_SOURCE_DIR) + "/no-such-leapsec.dat");
  ASSERT_NE(none, nullptr);
  double tai = -1.0;
  std::string why;
  EXPECT_FALSE(kova::parseIsoInstant(*none, "2012-06-30T12:00Z", &tai, &why));
  EXPECT_EQ(why, "'2012-06-30T12:00Z' cannot be converted: the leap-second table is not usable");
  EXPECT_EQ(tai, -1.0);
}

TEST(ParseObservationsCsv, ReadsEveryRuleOfTheFile) {
  const std::string file =
      "\xEF\xBB\xBFName,LAT, lon ,Time,radius_km,notes\r\n"
      "\"gauge, north\",30.5,-80.5,2011-11-15T02:02:14Z,,x\r\n"
      "\r\n"
      "\"radar\nB\",-35,170,2012-06-30T23:59:60Z,100,\"y \"\"z\"\"\"\r\n"
      ",10, 20 ,  2012-07-01T01:00+01:00\t,50,\n"
      "sonde,0,360,2011-11-15T02:02:14.25Z,0,";
  std::vector<kova::Observation> records;
  kova::AreaError error;
  ASSERT_TRUE(kova::parseObservationsCsv(file, leaps(), true, 300.0f, &records, &error))
      << error.text;
  ASSERT_EQ(records.size(), 4u);
  struct Expected {
    const char *name;
    float lat, lon, radius;
    const char *timeText;
    double tai;
    int line;
  };
  const Expected expected[] = {
      {"gauge, north", 30.5f, -80.5f, 300.0f, "2011-11-15T02:02:14Z", taiOf("2011-11-15T02:02:14Z"),
       2},
      {"radar\nB", -35.0f, 170.0f, 100.0f, "2012-06-30T23:59:60Z",
       taiOf("2012-06-30T23:59:59Z") + 1.0, 4},
      {"3", 10.0f, 20.0f, 50.0f, "2012-07-01T01:00+01:00", taiOf("2012-07-01T00:00:00Z"), 6},
      {"sonde", 0.0f, 360.0f, 0.0f, "2011-11-15T02:02:14.25Z", taiOf("2011-11-15T02:02:14Z") + 0.25,
       7},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].name, expected[i].name);
    EXPECT_EQ(records[i].latitude, expected[i].lat);
    EXPECT_EQ(records[i].longitude, expected[i].lon);
    EXPECT_EQ(records[i].radius, expected[i].radius);
    EXPECT_EQ(records[i].timeText, expected[i].timeText);
    EXPECT_EQ(records[i].tai, expected[i].tai);
    EXPECT_EQ(records[i].line, expected[i].line);
  }
}

TEST(ParseObservationsCsv, RefusesBadRowsNamingLineAndColumn) {
  using C = kova::AreaErrorCode;
  struct Row {
    const char *what;
    std::string csv;
    bool haveDefaultRadius;
    C code;
    const char *message;
  };
  const Row rows[] = {
      {"no time column", "lat,lon\n1,2\n", true, C::kMissingColumn,
       "line 1: the header row has no column time; it must name at least lat, lon and time"},
      {"no lat column", "\nlon,time\n1,2012-01-01T00:00Z\n", true, C::kMissingColumn,
       "line 2: the header row has no column lat (or latitude)"},
      {"column twice", "lat,lon,time,Latitude\n", true, C::kMissingColumn,
       "line 1, column 4 (Latitude): column lat already gives it (column 1)"},
      {"no radius at all", "lat,lon,time\n1,2,2012-01-01T00:00Z\n", false, C::kMissingColumn,
       "line 1: the header row has no column radius_km and no search radius is given"},
      {"empty radius, no default", "lat,lon,time,radius_km\n1,2,2012-01-01T00:00Z,\n", false,
       C::kBadValue,
       "line 2, column 4 (radius_km): empty; a radius in km was expected (no search radius"},
      {"bad time", "lat,lon,time\n1,2,2012-01-01T00:00Z\n3,4,2012-13-01T00:00Z\n", true,
       C::kBadTime, "line 3, column 3 (time): '2012-13-01T00:00Z': month 13 is outside 01 .. 12"},
      {"local time", "lat,lon,time\n1,2,2012-01-01T00:00\n", true, C::kBadTime,
       "line 2, column 3 (time): '2012-01-01T00:00' has no zone"},
      {"empty time", "time,lat,lon\n ,1,2\n", true, C::kBadTime,
       "line 2, column 1 (time): empty; an ISO 8601 time"},
      {"latitude text", "lat,lon,time\nabc,2,2012-01-01T00:00Z\n", true, C::kBadValue,
       "line 2, column 1 (lat): 'abc' is not a number (a latitude in degrees was expected)"},
      {"latitude 91", "lat,lon,time\n91,2,2012-01-01T00:00Z\n", true, C::kBadValue,
       "line 2, column 1 (lat): 91 is outside -90 .. 90"},
      {"longitude nan", "lat,lon,time\n1,nan,2012-01-01T00:00Z\n", true, C::kBadValue,
       "line 2, column 2 (lon): 'nan' is not a number"},
      {"radius 801", "lat,lon,time,radius_km\n1,2,2012-01-01T00:00Z,801\n", true, C::kBadValue,
       "line 2, column 4 (radius_km): 801 is outside 0 .. 800"},
      {"row too short", "lat,lon,time\n1,2\n", true, C::kBadCsv,
       "line 2, column 3 (time): the row ends after 2 fields, but the header row has 3"},
      {"row too long", "lat,lon,time\n1,2,2012-01-01T00:00Z,4\n", true, C::kBadCsv,
       "line 2, column 4: the row has more fields than the header row's 3 columns"},
      {"quote never closed", "lat,lon,time\n\"1,2,3\n", true, C::kBadCsv,
       "line 2, column 1: the quoted field is never closed"},
      {"quote inside", "lat,lon,time\n1,2\"x,3\n", true, C::kBadCsv,
       "line 2, column 2: a quote inside an unquoted field"},
      {"after closing quote", "lat,lon,time\n\"1\"x,2,3\n", true, C::kBadCsv,
       "line 2, column 1: a character follows the closing quote"},
      {"lone carriage return", "lat,lon,time\r1,2,3\n", true, C::kBadCsv,
       "line 1, column 3: a carriage return not followed by a line feed"},
      {"NUL", std::string("lat,lon,time\n1,2\0,3\n", 19), true, C::kBadCsv,
       "line 2, column 2: a NUL byte"},
      {"not UTF-8", "lat,lon,time\n1,2,\xFF\n", true, C::kBadCsv,
       "line 2, column 3: byte 0xFF is not UTF-8"},
      {"line too long", "lat,lon,time\n" + std::string(70000, '1') + ",2,3\n", true, C::kBadCsv,
       "line 2: longer than 65536 bytes"},
      {"empty", "", true, C::kBadCsv, "the file is empty"},
      {"blank lines only", "\n\r\n\n", true, C::kBadCsv, "the file is empty"},
      {"header only", "lat,lon,time\r\n", true, C::kBadCsv, "no records"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<kova::Observation> records(1);
    records[0].name = "untouched";
    kova::AreaError error;
    EXPECT_FALSE(kova::parseObservationsCsv(row.csv, leaps(), row.haveDefaultRadius, 300.0f,
                                            &records, &error));
    EXPECT_EQ(error.code, row.code) << error.text;
    EXPECT_NE(error.text.find(row.message), std::string::npos) << error.text;
    EXPECT_EQ(error.text.find('\n'), std::string::npos) << error.text;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "untouched");
  }
}

struct MatchRow {
  const char *what;
  const char *record;                  // UTC, the time library's form
  std::vector<std::string> crossings;  // UTC of each pass's crossing, or "" for record + below
  std::vector<double> offsetsSeconds;  // for the "" crossings: record + this
  double withinMinutes;
  std::vector<std::size_t> matched;   // indices of the passes in the window
  std::vector<double> offsetMinutes;  // theirs
};

TEST(MatchObservation, WindowIsClosedAndCountedInTai) {
  const MatchRow rows[] = {
      {"edges of 10 minutes",
       "2012-03-01T12:00:00Z",
       {"", "", "", "", "", ""},
       {-600, 600, -600.5, 601, 0, 599.999},
       10,
       {0, 1, 4, 5},
       {-10, 10, 0, 599.999 / 60}},
      {"a window of 0", "2012-03-01T12:00:00Z", {"", "", ""}, {0, 0.001, -0.001}, 0, {0}, {0}},
      {"across midnight",
       "2012-03-01T23:55:00Z",
       {"2012-03-02T00:04:00Z", "2012-03-02T00:05:00Z", "2012-03-02T00:05:01Z",
        "2012-03-01T23:44:59Z"},
       {},
       10,
       {0, 1},
       {9, 10}},
      // 23:59:30 to 00:00:30 across the leap second is 61 s: beyond one minute.
      {"across a leap second, one minute",
       "2012-06-30T23:59:30Z",
       {"2012-07-01T00:00:30Z", "2012-07-01T00:00:29Z", "2012-06-30T23:58:30Z"},
       {},
       1,
       {1, 2},
       {1, -1}},
      {"across a leap second, 61 seconds",
       "2012-06-30T23:59:30Z",
       {"2012-07-01T00:00:30Z"},
       {},
       61.0 / 60.0,
       {0},
       {61.0 / 60.0}},
  };
  for (const MatchRow &row : rows) {
    SCOPED_TRACE(row.what);
    const double record = taiOf(row.record);
    std::vector<kova::Crossing> passes;
    for (std::size_t i = 0; i < row.crossings.size(); ++i) {
      const double t =
          row.crossings[i].empty() ? record + row.offsetsSeconds[i] : taiOf(row.crossings[i]);
      passes.push_back({static_cast<std::int32_t>(1000 + i), kova::Segment::kAscending, t});
    }
    std::vector<kova::Matchup> matchups;
    kova::AreaError error;
    ASSERT_TRUE(kova::matchObservation(record, passes, row.withinMinutes, &matchups, &error));
    ASSERT_EQ(matchups.size(), row.matched.size());
    for (std::size_t k = 0; k < matchups.size(); ++k) {
      EXPECT_EQ(matchups[k].pass, row.matched[k]);
      EXPECT_EQ(matchups[k].crossing.orbit, passes[row.matched[k]].orbit);
      EXPECT_NEAR(matchups[k].offsetMin, row.offsetMinutes[k], 1e-9);
    }
  }
  // A record inside the leap second itself: the pass a second later is 1/60 minute after.
  double inLeap = 0.0;
  std::string why;
  ASSERT_TRUE(kova::parseIsoInstant(leaps(), "2012-06-30T23:59:60Z", &inLeap, &why));
  std::vector<kova::Matchup> matchups;
  kova::AreaError error;
  ASSERT_TRUE(kova::matchObservation(
      inLeap, {{7, kova::Segment::kDescending, taiOf("2012-07-01T00:00:00Z")}}, 0.02, &matchups,
      &error));
  ASSERT_EQ(matchups.size(), 1u);
  EXPECT_DOUBLE_EQ(matchups[0].offsetMin, 1.0 / 60.0);

  for (double bad : {-1.0, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(kova::matchObservation(0.0, {}, bad, &matchups, &error));
    EXPECT_EQ(error.code, kova::AreaErrorCode::kBadWindow);
    EXPECT_NE(error.text.find("is not a number of minutes at least 0"), std::string::npos);
  }
}

TEST(MatchupSearchDates, CoverTheWindowAndAnOrbitEitherSide) {
  struct Row {
    const char *record;
    double withinMinutes;
    kova::Date start, stop;
  };
  const Row rows[] = {
      {"2012-03-01T12:00:00Z", 0, {2012, 3, 1}, {2012, 3, 2}},
      {"2012-03-01T01:00:00Z", 60, {2012, 2, 29}, {2012, 3, 2}},
      {"2012-06-30T23:59:59Z", 0, {2012, 6, 30}, {2012, 7, 2}},
      {"2011-12-31T20:00:00Z", 240, {2011, 12, 31}, {2012, 1, 2}},
      {"2011-12-31T12:00:00Z", 2 * 1440, {2011, 12, 29}, {2012, 1, 3}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.record);
    kova::Date start{0, 0, 0};
    kova::Date stop{0, 0, 0};
    kova::AreaError error;
    ASSERT_TRUE(kova::matchupSearchDates(leaps(), taiOf(row.record), row.withinMinutes, &start,
                                         &stop, &error))
        << error.text;
    EXPECT_EQ(start.year * 10000 + start.month * 100 + start.day,
              row.start.year * 10000 + row.start.month * 100 + row.start.day);
    EXPECT_EQ(stop.year * 10000 + stop.month * 100 + stop.day,
              row.stop.year * 10000 + row.stop.month * 100 + row.stop.day);
  }
  kova::Date start{0, 0, 0};
  kova::Date stop{0, 0, 0};
  kova::AreaError error;
  EXPECT_FALSE(kova::matchupSearchDates(leaps(), 0.0, -5.0, &start, &stop, &error));
  EXPECT_EQ(error.code, kova::AreaErrorCode::kBadWindow);
}

std::vector<kova::Crossing> crossingsOf(const kova::Result &result) {
  std::vector<kova::Crossing> out;
  for (const kova::Pass &p : result.passes) out.push_back({p.orbit, p.segment, p.crossingTai});
  return out;
}

// On the real search: for records placed around a month's passes, the record's own search
// (over matchupSearchDates' dates) filtered by matchObservation gives exactly the month's
// passes within the window.
TEST(Matchups, AreTheMonthsPassesWithinTheWindow) {
  const std::shared_ptr<const kova::Search> search = kova::Search::open({KOVA_DATA_BUILD_DIR, ""});
  ASSERT_TRUE(search->loadProblems().empty());
  kova::Query month;
  month.start = {2011, 11, 1};
  month.stop = {2011, 11, 30};
  month.latitude = 30.5f;
  month.longitude = -80.5f;
  month.radius = 300.0f;
  const kova::Result all = search->find(month);
  ASSERT_TRUE(all.ok);
  const std::vector<kova::Crossing> monthPasses = crossingsOf(all);
  ASSERT_GT(monthPasses.size(), 20u);
  // Windows well inside the month (three hours clear of its ends), where the month's search
  // has every pass.
  const double monthStart = taiOf("2011-11-01T00:00:00Z") + 3 * 3600.0;
  const double monthEnd = taiOf("2011-11-30T01:00:00Z") - 3 * 3600.0;
  int matched = 0;
  int records = 0;
  for (std::size_t k = 0; k < monthPasses.size(); k += 3) {
    for (const double shiftMinutes : {0.0, 37.0, -200.0}) {
      for (const double within : {0.0, 30.0, 180.0, 1440.0}) {
        const double record = monthPasses[k].crossingTai + shiftMinutes * 60.0;
        if (record - within * 60.0 < monthStart || record + within * 60.0 > monthEnd) continue;
        SCOPED_TRACE(std::to_string(k) + " " + std::to_string(shiftMinutes) + " " +
                     std::to_string(within));
        ++records;
        kova::Query own = month;
        kova::AreaError error;
        ASSERT_TRUE(kova::matchupSearchDates(search->leapSeconds(), record, within, &own.start,
                                             &own.stop, &error));
        const kova::Result found = search->find(own);
        ASSERT_TRUE(found.ok);
        std::vector<kova::Matchup> matchups;
        ASSERT_TRUE(kova::matchObservation(record, crossingsOf(found), within, &matchups, &error));
        std::vector<std::pair<std::int32_t, double>> got;
        for (const kova::Matchup &m : matchups) got.push_back({m.crossing.orbit, m.offsetMin});
        std::vector<std::pair<std::int32_t, double>> expected;
        for (const kova::Crossing &c : monthPasses) {
          if (std::fabs(c.crossingTai - record) <= within * 60.0) {
            expected.push_back({c.orbit, (c.crossingTai - record) / 60.0});
          }
        }
        EXPECT_EQ(got, expected);
        matched += static_cast<int>(got.size());
      }
    }
  }
  EXPECT_GT(records, 50);
  EXPECT_GT(matched, 50);
}

// The search's dates of a record near midnight, on the real search: a record on one side of
// midnight whose window reaches a pass on the other side finds it, with the window's edge
// exactly at the pass (in) and a second short of it (out); against the month's passes.
TEST(MatchupSearchDates, RecordsNearMidnightFindThePassAcrossTheDay) {
  const std::shared_ptr<const kova::Search> search = kova::Search::open({KOVA_DATA_BUILD_DIR, ""});
  ASSERT_TRUE(search->loadProblems().empty());
  kova::Query month;
  month.start = {2011, 11, 1};
  month.stop = {2011, 11, 30};
  month.latitude = 35.0f;
  month.longitude = 10.0f;
  month.radius = 800.0f;
  const kova::Result all = search->find(month);
  ASSERT_TRUE(all.ok);
  const std::vector<kova::Crossing> monthPasses = crossingsOf(all);
  const double monthStart = taiOf("2011-11-02T00:00:00Z");
  const double monthEnd = taiOf("2011-11-29T00:00:00Z");
  const double day = 86400.0;
  // Where a crossing lies in its UTC day (the month holds no leap second).
  const auto secondsIntoDay = [&](double tai) {
    return std::fmod(tai - taiOf("2011-11-01T00:00:00Z"), day);
  };
  struct Row {
    const char *what;
    double recordFromMidnight;  // seconds from the midnight next to the pass, to the record
    double slackSeconds;        // the window's half-width less the pass's distance
    bool found;
  };
  const Row rows[] = {
      {"record before midnight, window's edge at the pass", -600.0, 0.0, true},
      {"record before midnight, a second short", -600.0, -1.0, false},
      {"record after midnight, window's edge at the pass", 600.0, 0.0, true},
      {"record after midnight, a second short", 600.0, -1.0, false},
      {"record at midnight, wide window", 0.0, 3600.0, true},
  };
  int boundaryPasses = 0;
  for (const kova::Crossing &pass : monthPasses) {
    const double into = secondsIntoDay(pass.crossingTai);
    if (pass.crossingTai < monthStart || pass.crossingTai > monthEnd) continue;
    if (into > 1800.0 && into < day - 1800.0) continue;  // not within half an hour of midnight
    ++boundaryPasses;
    const double midnight = pass.crossingTai - into + (into > day / 2 ? day : 0.0);
    for (const Row &row : rows) {
      const double record = midnight + row.recordFromMidnight;
      // Only records on the other side of midnight from the pass.
      if ((record < midnight) == (pass.crossingTai < midnight) && row.recordFromMidnight != 0.0)
        continue;
      const double within = (std::fabs(pass.crossingTai - record) + row.slackSeconds) / 60.0;
      SCOPED_TRACE(std::string(row.what) + ", orbit " + std::to_string(pass.orbit));
      kova::Query own = month;
      kova::AreaError error;
      ASSERT_TRUE(kova::matchupSearchDates(search->leapSeconds(), record, within, &own.start,
                                           &own.stop, &error));
      const kova::Result result = search->find(own);
      ASSERT_TRUE(result.ok);
      std::vector<kova::Matchup> matchups;
      ASSERT_TRUE(kova::matchObservation(record, crossingsOf(result), within, &matchups, &error));
      bool found = false;
      std::vector<std::int32_t> got, expected;
      for (const kova::Matchup &m : matchups) {
        got.push_back(m.crossing.orbit);
        found = found || m.crossing.orbit == pass.orbit;
      }
      for (const kova::Crossing &c : monthPasses) {
        if (std::fabs(c.crossingTai - record) <= within * 60.0) expected.push_back(c.orbit);
      }
      EXPECT_EQ(found, row.found);
      EXPECT_EQ(got, expected);
    }
  }
  EXPECT_GT(boundaryPasses, 4);
}

}  // namespace
