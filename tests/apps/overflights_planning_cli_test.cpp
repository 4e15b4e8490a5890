// End-to-end runs of overflights for what a planner must not misread: a range that reaches
// past the data's prediction or the mission, a latitude the swath never reaches, calendar
// UIDs that keep points and runs apart, and local civil time across daylight-saving changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps_test_support.h"

namespace {

using namespace appstest;

const std::string kOverflights = KOVA_OVERFLIGHTS_EXE;

const std::string kTableWarning =
    "overflights: warning: the range reaches past the last orbit of the prediction table, ";
const std::string kMissionWarning =
    "overflights: warning: the range reaches past the mission's last orbit, 100000 ";

std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    pos = end + 1;
  }
  return out;
}

std::vector<std::string> split(const std::string &line, char separator) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (true) {
    const std::size_t next = line.find(separator, pos);
    fields.push_back(line.substr(pos, next == std::string::npos ? next : next - pos));
    if (next == std::string::npos) return fields;
    pos = next + 1;
  }
}

// CSV rows (after the header) as maps of column to value; the values hold no commas.
std::vector<std::map<std::string, std::string>> csvRows(const std::string &csv,
                                                        std::vector<std::string> *header) {
  const std::vector<std::string> all = lines(csv);
  std::vector<std::map<std::string, std::string>> rows;
  if (all.empty()) return rows;
  *header = split(all[0], ',');
  for (std::size_t k = 1; k < all.size(); ++k) {
    const std::vector<std::string> fields = split(all[k], ',');
    EXPECT_EQ(fields.size(), header->size()) << all[k];
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < fields.size() && c < header->size(); ++c) {
      row[(*header)[c]] = fields[c];
    }
    rows.push_back(row);
  }
  return rows;
}

// Seconds since 1970 of "YYYY-MM-DDThh:mm:ss" (UTC; a leap second's :60 is read as :59).
std::time_t utcSeconds(const std::string &text) {
  std::tm tm{};
  tm.tm_year = std::stoi(text.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(text.substr(5, 2)) - 1;
  tm.tm_mday = std::stoi(text.substr(8, 2));
  tm.tm_hour = std::stoi(text.substr(11, 2));
  tm.tm_min = std::stoi(text.substr(14, 2));
  tm.tm_sec = std::min(std::stoi(text.substr(17, 2)), 59);
  return timegm(&tm);
}

// ---- Ranges past the prediction and the mission -------------------------------------------

TEST(OverflightsRange, WarnsOnStandardErrorWhenTheRangeReachesPastTheTableOrTheMission) {
  struct Row {
    const char *what;
    const char *data;
    Query query;
    const char *format;
    std::string tableWarning;    // the whole line expected, or "" for none
    std::string missionWarning;  // likewise
  };
  const std::string table80000 =
      kTableWarning +
      "80000 (2011-12-01): the orbits after it are extrapolated from the linear fit of "
      "pred_fit.dat";
  const std::string mission =
      kMissionWarning +
      "(2015-06-06): the search ends there, and no pass after 2015-06-06 is listed";
  const Row rows[] = {
      {"within the table",
       "shipped",
       {"2011-11-15", "2011-11-30", "30.5", "-80.5", "780"},
       "csv",
       "",
       ""},
      {"to the table's last day",
       "shipped",
       {"2011-11-25", "2011-12-01", "30.5", "-80.5", "780"},
       "csv",
       table80000,
       ""},
      {"into the fit, band",
       "shipped",
       {"2011-12-15", "2012-01-10", "30.5", "-80.5", "200", true},
       "json",
       table80000,
       ""},
      {"past the mission's end",
       "shipped",
       {"2015-06-01", "2016-12-31", "30.5", "-80.5", "780"},
       "csv",
       table80000,
       mission},
      {"wholly after the mission",
       "shipped",
       {"2030-01-01", "2030-01-02", "30.5", "-80.5", "780"},
       "text",
       table80000,
       mission},
      // The stop date's 24:00 is the range's end: a range to 2015-06-06 reaches past the
      // mission's last orbit, which begins on that day.
      {"to the mission's last day",
       "shipped",
       {"2015-06-05", "2015-06-06", "30.5", "-80.5", "780"},
       "csv",
       table80000,
       mission},
      // A table to orbit 50001, the last orbit a range to 2006-08-24 searches (the next
      // begins at 00:47 UTC on the 25th): that range stays within the table; one a day
      // longer does not.
      {"to the last orbit of a table to 50001",
       "to 50001",
       {"2006-08-20", "2006-08-24", "30.5", "-80.5", "780"},
       "csv",
       "",
       ""},
      {"a day past the last orbit of a table to 50001",
       "to 50001",
       {"2006-08-20", "2006-08-25", "30.5", "-80.5", "780"},
       "csv",
       kTableWarning +
           "50001 (2006-08-24): the orbits after it are extrapolated from the linear fit of "
           "pred_fit.dat",
       ""},
      {"a table of two orbits",
       "nothing",
       {"2012-06-30", "2012-07-01", "0", "0", "100"},
       "ics",
       kTableWarning +
           "159 (1997-12-07): the orbits after it are extrapolated from the linear fit of "
           "pred_fit.dat",
       ""},
  };
  // The data of makePredictionData --last-orbit 50001.
  const fs::path to50001 = scratch("data-to-50001");
  const ProgramRun made = run(to50001, KOVA_PREDICTION_TOOL, {"--last-orbit", "50001"});
  ASSERT_EQ(made.exitStatus, 0) << made.err;
  for (const char *f : {"spa_model_params.dat", "leapsec.dat"}) {
    fs::copy_file(dataSet("shipped") / f, to50001 / f);
  }
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path data = std::string(row.data) == "to 50001" ? to50001 : dataSet(row.data);
    const ProgramRun r = run(scratch("range"), kOverflights,
                             overflightsArgs(row.query, data, {"--format", row.format}));
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    std::string expected;
    if (!row.tableWarning.empty()) expected += row.tableWarning + "\n";
    if (!row.missionWarning.empty()) expected += row.missionWarning + "\n";
    EXPECT_EQ(r.err, expected);
    if (std::string(row.format) == "text") {
      // The report itself is the finder's, untouched.
      const ProgramRun finder = finderRun(row.query, data);
      EXPECT_EQ(maskLineNumbers(r.out), maskLineNumbers(finder.out));
    }
  }

  // Past the mission the passes end at the date named: the last one lies on or before it.
  const ProgramRun past = run(scratch("range"), kOverflights,
                              overflightsArgs({"2015-06-01", "2016-12-31", "30.5", "-80.5", "780"},
                                              dataSet("shipped"), {"--format", "csv"}));
  std::vector<std::string> header;
  const auto passes = csvRows(past.out, &header);
  ASSERT_FALSE(passes.empty());
  EXPECT_LE(passes.back().at("crossing_utc").substr(0, 10), "2015-06-06");
  EXPECT_EQ(passes.back().at("orbit").size(), 5u);
}

// ---- Latitudes beyond the swath's reach ---------------------------------------------------

// The shipped data with a swath parameter file of another inclination (degrees).
fs::path dataWithInclination(const char *inclination) {
  const fs::path shipped = dataSet("shipped");
  const fs::path dir = scratch(std::string("incl-") + inclination);
  for (const char *f : {"long.dat", "pred_fit.dat", "leapsec.dat"}) {
    fs::copy_file(shipped / f, dir / f);
  }
  std::string params = readFile(shipped / "spa_model_params.dat");
  const std::string label = "orbit_inclination";
  const std::size_t at = params.find(label);
  const std::size_t colon = params.find(':', at);
  const std::size_t end = params.find('\n', colon);
  params.replace(colon + 1, end - colon - 1, inclination);
  writeFile(dir / "spa_model_params.dat", params);
  return dir;
}

TEST(OverflightsReach, ALatitudeBeyondTheSwathIsRefusedNamingTheReachBeforeSearching) {
  struct Row {
    const char *what;
    const char *inclination;  // nullptr: the shipped parameters
    const char *lat;
    bool refused;
    const char *reach;  // the figure the message names
  };
  const Row rows[] = {
      {"60 N", nullptr, "60", true, "35.3"},
      {"36 N", nullptr, "36", true, "35.3"},
      {"35.4 S", nullptr, "-35.4", true, "35.3"},
      {"90 S", nullptr, "-90", true, "35.3"},
      {"at the reach, north", nullptr, "35.3", false, ""},
      {"at the reach, south", nullptr, "-35.3", false, ""},
      {"the equator", nullptr, "0", false, ""},
      // Within the parameter's tolerance (2 degrees about 34.968), a steeper orbit.
      {"a steeper orbit reaches 36.5 N", "36.5", "36.5", false, ""},
      {"a steeper orbit, 60 N", "36.5", "60", true, "36.8"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path data =
        row.inclination == nullptr ? dataSet("shipped") : dataWithInclination(row.inclination);
    const Query q{"2011-11-15", "2011-11-16", row.lat, "-80.5", "100"};
    const ProgramRun finder = finderRun(q, data);
    const ProgramRun r = run(scratch("reach"), kOverflights, overflightsArgs(q, data));
    const bool boxOutside = finder.out.find("Box N or S of swath boundaries") != std::string::npos;
    // The finder, reading the same parameter file, agrees on which side of the reach it is.
    EXPECT_EQ(boxOutside, row.refused) << finder.out;
    if (!row.refused) {
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_EQ(maskLineNumbers(r.out), maskLineNumbers(finder.out));
      continue;
    }
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string("overflights: --lat ") + row.lat +
                              ": the swath reaches no farther than " + row.reach +
                              " degrees from the equator",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(r.err.find("Box N or S"), std::string::npos);

    // The named reach is the bounds' own edge, to 0.1 degree: the finder answers at the
    // reach and refuses a tenth of a degree beyond it.
    const std::string reach = row.reach;
    const std::string beyond = std::to_string(std::stod(reach) + 0.1).substr(0, reach.size());
    const ProgramRun atReach = finderRun({"2011-11-15", "2011-11-16", reach, "0", "100"}, data);
    const ProgramRun pastReach = finderRun({"2011-11-15", "2011-11-16", beyond, "0", "100"}, data);
    EXPECT_EQ(atReach.out.find("Box N or S"), std::string::npos) << reach;
    EXPECT_NE(pastReach.out.find("Box N or S"), std::string::npos) << beyond;
  }

  // The band search's box is 24 .. 37 degrees whatever --lat: not refused, and the band
  // program's lines.
  const Query band{"2011-11-15", "2011-11-16", "60", "-80.5", "200", true};
  const fs::path shipped = dataSet("shipped");
  const ProgramRun bandRun = run(scratch("reach"), kOverflights, overflightsArgs(band, shipped));
  EXPECT_EQ(bandRun.exitStatus, 0) << bandRun.err;
  EXPECT_EQ(maskLineNumbers(bandRun.out), maskLineNumbers(finderRun(band, shipped).out));
}

// ---- Calendar UIDs ------------------------------------------------------------------------

struct Calendar {
  std::vector<std::string> uids;
  std::map<std::string, std::string> uidOfOrbit;
};

Calendar calendarOf(const Query &q, const std::string &epoch) {
  const ProgramRun r =
      run(scratch("uid"), kOverflights, overflightsArgs(q, dataSet("shipped"), {"--format", "ics"}),
          {{"SOURCE_DATE_EPOCH", epoch}});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  Calendar c;
  std::string orbit;
  for (const std::string &line : lines(r.out)) {
    if (line.rfind("UID:", 0) == 0) {
      c.uids.push_back(line.substr(4));
      orbit = line.substr(4, line.find('-') - 4);
      c.uidOfOrbit[orbit] = line.substr(4);
    }
  }
  return c;
}

TEST(OverflightsCalendar, UidsAreDistinctAcrossPointsAndStableAcrossRuns) {
  // Points on one meridian (their crossings share the longitude, and so many orbits), the
  // band search of one of them, another radius, and the same point written as 279.5 east.
  const Query queries[] = {
      {"2011-11-15", "2011-11-20", "30.5", "-80.5", "780"},
      {"2011-11-15", "2011-11-20", "30", "-80.5", "780"},
      {"2011-11-15", "2011-11-20", "25", "-80.5", "780"},
      {"2011-11-15", "2011-11-20", "30.5", "-80.5", "780", true},
      {"2011-11-15", "2011-11-20", "30.5", "-80.5", "400"},
  };
  std::set<std::string> all;
  std::size_t count = 0;
  std::vector<Calendar> calendars;
  for (const Query &q : queries) {
    calendars.push_back(calendarOf(q, "1700000000"));
    const Calendar &c = calendars.back();
    EXPECT_FALSE(c.uids.empty()) << q.lat << " " << q.radius;
    all.insert(c.uids.begin(), c.uids.end());
    count += c.uids.size();
  }
  EXPECT_EQ(all.size(), count) << "two calendars share a UID";
  // The points on the meridian do share orbits, so the distinction is the UIDs' own.
  std::size_t sharedOrbits = 0;
  for (const auto &entry : calendars[0].uidOfOrbit) {
    sharedOrbits += calendars[1].uidOfOrbit.count(entry.first);
  }
  EXPECT_GT(sharedOrbits, 5u);

  // The same query run again later (another DTSTAMP) gives the same UIDs, and so does the
  // point written with its longitude east of 180.
  const Calendar again = calendarOf(queries[0], "1800000000");
  EXPECT_EQ(again.uids, calendars[0].uids);
  Query east = queries[0];
  east.lon = "279.5";
  EXPECT_EQ(calendarOf(east, "1700000000").uids, calendars[0].uids);

  // A later run over an overlapping range updates the events they share.
  Query later = queries[0];
  later.start = "2011-11-18";
  later.stop = "2011-11-25";
  const Calendar overlap = calendarOf(later, "1800000000");
  std::size_t common = 0;
  for (const auto &entry : overlap.uidOfOrbit) {
    const auto first = calendars[0].uidOfOrbit.find(entry.first);
    if (first == calendars[0].uidOfOrbit.end()) continue;
    ++common;
    EXPECT_EQ(entry.second, first->second);
  }
  EXPECT_GT(common, 5u);
  EXPECT_EQ(calendars[0].uids.front(), "79741-point-30.5_-80.5-780km@kova");
}

// ---- Local civil time ---------------------------------------------------------------------

TEST(OverflightsTimeZone, LocalTimeCarriesTheZonesOffsetAcrossADaylightSavingChange) {
  struct Row {
    const char *zone;
    Query query;
    const char *data;
    const char *change;  // the UTC instant the offset changes, YYYY-MM-DDThh:mm:ss
    const char *before;
    const char *after;
  };
  const Row rows[] = {
      {"America/New_York",
       {"2011-11-04", "2011-11-08", "30.5", "-80.5", "780"},
       "shipped",
       "2011-11-06T06:00:00",
       "-04:00",
       "-05:00"},
      {"Europe/Paris",
       {"2011-10-28", "2011-11-01", "30.5", "-80.5", "780"},
       "shipped",
       "2011-10-30T01:00:00",
       "+02:00",
       "+01:00"},
      {"Australia/Sydney",
       {"2011-09-30", "2011-10-04", "-30", "150", "780"},
       "shipped",
       "2011-10-01T16:00:00",
       "+10:00",
       "+11:00"},
      // No change here: a crossing inside the leap second keeps its 60 on the local clock.
      {"America/New_York",
       {"2012-06-30", "2012-07-01", "0", "0", "20"},
       "leap_second",
       "2100-01-01T00:00:00",
       "-04:00",
       "-04:00"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.zone) + " " + row.query.start);
    const fs::path data = dataSet(row.data);
    const ProgramRun csv =
        run(scratch("tz"), kOverflights,
            overflightsArgs(row.query, data, {"--format", "csv", "--tz", row.zone}));
    ASSERT_EQ(csv.exitStatus, 0) << csv.err;
    std::vector<std::string> header;
    const auto passes = csvRows(csv.out, &header);
    ASSERT_FALSE(passes.empty());
    ASSERT_EQ(header.back(), "local_time");
    const std::time_t change = utcSeconds(row.change);
    std::set<std::string> offsets;
    bool leapSecondSeen = false;
    for (const auto &pass : passes) {
      const std::string utc = pass.at("crossing_utc");
      const std::string local = pass.at("local_time");
      SCOPED_TRACE(utc + " " + local);
      ASSERT_EQ(local.size(), 25u);
      const std::string offset = local.substr(19);
      const std::time_t instant = utcSeconds(utc);
      EXPECT_EQ(offset, instant < change ? row.before : row.after);
      offsets.insert(offset);
      // The local clock is the UTC clock moved by the offset.
      const int sign = offset[0] == '-' ? -1 : 1;
      const int minutes = std::stoi(offset.substr(1, 2)) * 60 + std::stoi(offset.substr(4, 2));
      const std::time_t shifted = instant + sign * minutes * 60;
      std::tm tm{};
      gmtime_r(&shifted, &tm);
      char expected[32];
      std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%S", &tm);
      if (utc.substr(17, 2) == "60") {
        leapSecondSeen = true;
        EXPECT_EQ(local.substr(0, 19), std::string(expected).substr(0, 17) + "60");
      } else {
        EXPECT_EQ(local.substr(0, 19), expected);
      }
    }
    if (std::string(row.before) != row.after) {
      EXPECT_EQ(offsets.size(), 2u) << "a pass on each side of the change";
    } else {
      EXPECT_TRUE(leapSecondSeen);
    }

    // json: the same local_time as the pass's last member, and the zone named.
    const ProgramRun json =
        run(scratch("tz"), kOverflights,
            overflightsArgs(row.query, data, {"--format", "json", "--tz", row.zone}));
    ASSERT_EQ(json.exitStatus, 0);
    EXPECT_NE(json.out.find(std::string("\"time_zone\": \"") + row.zone + "\""), std::string::npos);
    std::size_t k = 0;
    for (const std::string &line : lines(json.out)) {
      if (line.find("{\"orbit\": ") == std::string::npos) continue;
      ASSERT_LT(k, passes.size());
      EXPECT_NE(line.find("\"lon_max_lat\": " + passes[k].at("lon_max_lat") +
                          ", \"local_time\": \"" + passes[k].at("local_time") + "\"}"),
                std::string::npos)
          << line;
      ++k;
    }
    EXPECT_EQ(k, passes.size());
  }

  // text (the finder's report), ics (UTC) and kml are the same with and without --tz.
  const Query q{"2011-11-04", "2011-11-08", "30.5", "-80.5", "780"};
  const fs::path shipped = dataSet("shipped");
  const Env epoch = {{"SOURCE_DATE_EPOCH", "1700000000"}};
  for (const char *format : {"text", "ics", "kml"}) {
    SCOPED_TRACE(format);
    const ProgramRun plain =
        run(scratch("tz"), kOverflights, overflightsArgs(q, shipped, {"--format", format}), epoch);
    const ProgramRun zoned =
        run(scratch("tz"), kOverflights,
            overflightsArgs(q, shipped, {"--format", format, "--tz", "America/New_York"}), epoch);
    EXPECT_EQ(zoned.exitStatus, 0);
    EXPECT_EQ(zoned.out, plain.out);
  }
}

TEST(OverflightsTimeZone, AnUnknownZoneIsBadUsageNamingTheZone) {
  const Query q{"2011-11-15", "2011-11-16", "30.5", "-80.5", "100"};
  const fs::path shipped = dataSet("shipped");
  for (const char *zone : {"Mars/Olympus", "America/New_Yrok", "EST5EDT6", "../../../etc/passwd",
                           "/usr/share/zoneinfo/UTC", "america/new_york"}) {
    SCOPED_TRACE(zone);
    const ProgramRun r = run(scratch("tz-bad"), kOverflights,
                             overflightsArgs(q, shipped, {"--format", "csv", "--tz", zone}));
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(std::string("overflights: --tz: '") + zone +
                              "' is not a time zone of the system's database",
                          0),
              0u)
        << r.err;
  }
  const ProgramRun empty =
      run(scratch("tz-bad"), kOverflights, overflightsArgs(q, shipped, {"--tz="}));
  EXPECT_EQ(empty.exitStatus, 2);
  EXPECT_NE(empty.err.find("--tz: the zone name is empty"), std::string::npos);
  // UTC itself is a zone: offset +00:00.
  const ProgramRun utc = run(scratch("tz-bad"), kOverflights,
                             overflightsArgs(q, shipped, {"--format", "csv", "--tz", "UTC"}));
  EXPECT_EQ(utc.exitStatus, 0);
  EXPECT_NE(utc.out.find("2011-11-15T02:02:14+00:00"), std::string::npos) << utc.out;
}

}  // namespace
