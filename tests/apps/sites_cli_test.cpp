// End-to-end runs of overflights over many points: a sites file and a region's grid, each
// point checked against the finder run for that point alone (the text report byte for byte,
// the passes of the single-point CSV row for row), the revisit figures against figures
// computed here from the single-point passes, the same bytes for every number of threads
// and across shards, and every kind of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "apps_test_support.h"

namespace {

using namespace appstest;

const std::string kOverflights = KOVA_OVERFLIGHTS_EXE;
const char *const kStart = "2011-11-15";
const char *const kStop = "2011-11-20";

// A handful of sites: the usage example's point, both sides of the dateline, the band's
// latitudes (24 degrees, 35.3 near the swath's reach, and 37 beyond it: even the narrowest
// step's swath no longer reaches it, which ends the finder), the far south (fixed
// directions), the polar cap, and a name that needs quoting. Empty radius: --radius 500.
struct TestSite {
  std::string name;  // as the file gives it (CSV-quoted where needed)
  std::string plainName;
  std::string lat, lon, radius;  // radius as searched by the finder
};
const std::vector<TestSite> kSites = {
    {"Cape", "Cape", "30.5", "-80.5", "780"},
    {"\"Dateline, east\"", "Dateline, east", "0", "179.9", "800"},
    {"Dateline west", "Dateline west", "0", "-179.9", "300"},
    {"Band south edge", "Band south edge", "24", "-80.5", "500"},
    {"Band north", "Band north", "35.3", "100", "500"},
    {"Band top", "Band top", "37", "100", "500"},
    {"Far south", "Far south", "-35.2", "10", "400"},
    {"Polar", "Polar", "80", "0", "100"},
};
bool beyondReach(const TestSite &s) { return s.plainName == "Polar" || s.plainName == "Band top"; }

std::string sitesCsv() {
  std::string text = "name,lat,lon,radius_km,comment\r\n";
  for (const TestSite &s : kSites) {
    const std::string radius = s.radius == "500" ? "" : s.radius;
    text += s.name + "," + s.lat + "," + s.lon + "," + radius + ",\"x\ny\"\r\n";
  }
  return text;
}

std::vector<std::string> manyArgs(const fs::path &data, std::vector<std::string> more) {
  std::vector<std::string> args = {"--start", kStart, "--stop", kStop, "--data", data.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// RFC 4180 records of a CSV text (CRLF line ends), fields unquoted.
std::vector<std::vector<std::string>> csvRecords(const std::string &text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(field);
      records.push_back(record);
      record.clear();
      field.clear();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && record.empty()) << "the CSV does not end with CRLF";
  return records;
}

// The single-point run of overflights for one point: its CSV, whose passes the existing
// tests check against the finder's report.
std::string singlePointCsv(const fs::path &data, const std::string &lat, const std::string &lon,
                           const std::string &radius) {
  const ProgramRun r =
      run(scratch("single"), kOverflights,
          overflightsArgs(Query{kStart, kStop, lat, lon, radius}, data, {"--format", "csv"}));
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return r.out;
}

// The revisit figures computed here from single-point CSV rows (orbit, range_km, segment,
// direction, crossing_utc, crossing_tai, lmst, lon_max_lat), as CSV fields.
struct Figures {
  int passes = 0, ascending = 0, descending = 0, day = 0;
  std::string first, last;
  std::vector<double> gaps;  // sorted
  double mean = 0;
};
Figures figuresOf(const std::vector<std::vector<std::string>> &rows) {
  Figures f;
  std::vector<std::pair<double, std::string>> crossings;
  for (const auto &row : rows) {
    ++f.passes;
    (row.at(2) == "ascending" ? f.ascending : f.descending) += 1;
    const int h = std::stoi(row.at(6).substr(0, 2));
    f.day += h >= 6 && h < 18 ? 1 : 0;
    crossings.emplace_back(std::stod(row.at(5)), row.at(4));
  }
  std::sort(crossings.begin(), crossings.end());
  if (!crossings.empty()) {
    f.first = crossings.front().second;
    f.last = crossings.back().second;
  }
  double total = 0;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    f.gaps.push_back((crossings[i].first - crossings[i - 1].first) / 3600.0);
    total += f.gaps.back();
  }
  std::sort(f.gaps.begin(), f.gaps.end());
  if (!f.gaps.empty()) f.mean = total / static_cast<double>(f.gaps.size());
  return f;
}

// Checks the nine figure fields starting at fields[at] against f.
void expectFigures(const std::vector<std::string> &fields, std::size_t at, const Figures &f) {
  EXPECT_EQ(fields.at(at), std::to_string(f.passes));
  EXPECT_EQ(fields.at(at + 1), std::to_string(f.ascending));
  EXPECT_EQ(fields.at(at + 2), std::to_string(f.descending));
  EXPECT_EQ(fields.at(at + 3), std::to_string(f.day));
  EXPECT_EQ(fields.at(at + 4), f.first);
  EXPECT_EQ(fields.at(at + 5), f.last);
  if (f.gaps.empty()) {
    for (std::size_t k = at + 6; k < at + 9; ++k) EXPECT_EQ(fields.at(k), "");
    return;
  }
  const std::size_t n = f.gaps.size();
  const double median = n % 2 ? f.gaps[n / 2] : (f.gaps[n / 2 - 1] + f.gaps[n / 2]) / 2;
  EXPECT_NEAR(std::stod(fields.at(at + 6)), f.gaps.back(), 1e-9);
  EXPECT_NEAR(std::stod(fields.at(at + 7)), f.mean, 1e-9);
  EXPECT_NEAR(std::stod(fields.at(at + 8)), median, 1e-9);
}

TEST(OverflightsSites, TextIsTheFindersReportForEachSite) {
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("sites-text");
  writeFile(dir / "sites.csv", sitesCsv());
  const ProgramRun r =
      run(dir, kOverflights, manyArgs(data, {"--sites", "sites.csv", "--radius", "500"}));
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err,
            "overflights: 2 of the 8 sites lie north or south of the swath's reach and have no "
            "passes\n");
  std::string expected;
  for (const TestSite &s : kSites) {
    expected += "Site " + s.plainName + ": latitude " + s.lat + ", longitude " + s.lon + "\n";
    const ProgramRun finder = finderRun(Query{kStart, kStop, s.lat, s.lon, s.radius}, data);
    if (beyondReach(s)) {
      // The finder stops at the bounds' error; the run reports the site with no passes.
      EXPECT_EQ(finder.exitStatus, 1);
      EXPECT_NE(finder.out.find("Box N or S of swath boundaries"), std::string::npos);
      expected +=
          "\n\n OVERFLIGHTS CALCULATED FOR KOVA/NDC ORBIT NUMBERS"
          "\n -------------------------------------------------\n"
          "\n  For    Ground Track"
          "\n Orbit      Range      In Orbit   Direction to   Approximate UT    Local Mean"
          "\n Number  (+/- 20 km)   Segment    Ground Track    Date & Time      Solar Time"
          "\n  -----    -------    ----------  ------------  ----------------   ----------"
          "\n\n0 overflights were found within " +
          s.radius +
          " km of the selected"
          "\nlocation at latitude = " +
          s.lat + ".000000 and longitude = " + s.lon +
          ".000000"
          "\nfor the requested date range 11/15/2011 to 11/20/2011.\n\n";
      continue;
    }
    ASSERT_EQ(finder.exitStatus, 0) << s.plainName;
    expected += finder.out;
  }
  EXPECT_EQ(r.out, expected);
}

TEST(OverflightsSites, CsvRowsAreEachSitesSinglePointPassesAndStatsTheirFigures) {
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("sites-csv");
  writeFile(dir / "sites.csv", sitesCsv());
  const ProgramRun passes =
      run(dir, kOverflights,
          manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--format", "csv"}));
  ASSERT_EQ(passes.exitStatus, 0) << passes.err;
  const ProgramRun stats = run(
      dir, kOverflights, manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--stats"}));
  ASSERT_EQ(stats.exitStatus, 0) << stats.err;
  const auto rows = csvRecords(passes.out);
  const auto statRows = csvRecords(stats.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"site", "orbit", "range_km", "segment", "direction",
                                               "crossing_utc", "crossing_tai", "lmst",
                                               "lon_max_lat", "sun_elevation_deg"}));
  EXPECT_EQ(statRows.at(0),
            (std::vector<std::string>{
                "site", "latitude", "longitude", "radius_km", "passes", "ascending", "descending",
                "day_passes", "first_utc", "last_utc", "max_gap_h", "mean_gap_h", "median_gap_h",
                "sunlit_passes", "days_with_pass", "response_mean_h", "response_max_h"}));
  ASSERT_EQ(statRows.size(), kSites.size() + 1);
  std::size_t next = 1;
  for (std::size_t i = 0; i < kSites.size(); ++i) {
    const TestSite &s = kSites[i];
    SCOPED_TRACE(s.plainName);
    std::vector<std::vector<std::string>> single;
    if (!beyondReach(s)) {
      single = csvRecords(singlePointCsv(data, s.lat, s.lon, s.radius));
      single.erase(single.begin());
      ASSERT_FALSE(single.empty());
    }
    for (const auto &expected : single) {
      ASSERT_LT(next, rows.size());
      std::vector<std::string> row = rows[next++];
      EXPECT_EQ(row.front(), s.plainName);
      row.erase(row.begin());
      EXPECT_EQ(row, expected);
    }
    const std::vector<std::string> &stat = statRows[i + 1];
    EXPECT_EQ(stat.at(0), s.plainName);
    EXPECT_EQ(stat.at(1), s.lat);
    EXPECT_EQ(stat.at(2), s.lon);
    EXPECT_EQ(stat.at(3), s.radius);
    expectFigures(stat, 4, figuresOf(single));
  }
  EXPECT_EQ(next, rows.size());
}

// --tz: each site's rows end with the local_time column the single-point run gives for the
// same point, and --tz is refused where no pass is listed.
TEST(OverflightsSites, TimeZoneAddsTheSinglePointLocalTimeToEverySitesPass) {
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("sites-tz");
  writeFile(dir / "sites.csv", sitesCsv());
  const ProgramRun passes = run(dir, kOverflights,
                                manyArgs(data, {"--sites", "sites.csv", "--radius", "500",
                                                "--format", "csv", "--tz", "America/New_York"}));
  ASSERT_EQ(passes.exitStatus, 0) << passes.err;
  const auto rows = csvRecords(passes.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].at(rows[0].size() - 2), "local_time");
  EXPECT_EQ(rows[0].back(), "sun_elevation_deg");
  std::size_t next = 1;
  for (const TestSite &s : kSites) {
    SCOPED_TRACE(s.plainName);
    if (beyondReach(s)) continue;
    const ProgramRun single =
        run(scratch("single-tz"), kOverflights,
            overflightsArgs(Query{kStart, kStop, s.lat, s.lon, s.radius}, data,
                            {"--format", "csv", "--tz", "America/New_York"}));
    ASSERT_EQ(single.exitStatus, 0) << single.err;
    auto expected = csvRecords(single.out);
    ASSERT_EQ(expected.at(0).at(expected.at(0).size() - 2), "local_time");
    expected.erase(expected.begin());
    for (const auto &want : expected) {
      ASSERT_LT(next, rows.size());
      std::vector<std::string> row = rows[next++];
      row.erase(row.begin());
      EXPECT_EQ(row, want);
    }
  }
  EXPECT_EQ(next, rows.size());
  const ProgramRun stats = run(dir, kOverflights,
                               manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--stats",
                                               "--tz", "America/New_York"}));
  EXPECT_EQ(stats.exitStatus, 2);
  EXPECT_EQ(stats.out, "");
  EXPECT_NE(stats.err.find("--tz cannot be used with --stats"), std::string::npos) << stats.err;
}

TEST(OverflightsSites, JsonAndCalendarHoldTheSameSitesAndPasses) {
  const std::string python = KOVA_PYTHON3;
  if (python.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("sites-json");
  writeFile(dir / "sites.csv", sitesCsv());
  for (const char *what : {"sites", "stats"}) {
    SCOPED_TRACE(what);
    const bool stats = std::string(what) == "stats";
    std::vector<std::string> base = {"--sites", "sites.csv", "--radius", "500"};
    if (stats) base.push_back("--stats");
    std::vector<std::string> json = base, csv = base;
    json.insert(json.end(), {"--format", "json"});
    csv.insert(csv.end(), {"--format", "csv"});
    const ProgramRun j = run(dir, kOverflights, manyArgs(data, json));
    const ProgramRun c = run(dir, kOverflights, manyArgs(data, csv));
    ASSERT_EQ(j.exitStatus, 0) << j.err;
    ASSERT_EQ(c.exitStatus, 0) << c.err;
    writeFile(dir / "out.json", j.out);
    writeFile(dir / "out.csv", c.out);
    const ProgramRun check =
        run(dir, python,
            {KOVA_APPS_TEST_DIR "/sites_read_back.py", what, "out.json", "out.csv", kStart, kStop});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
  }
  // The calendar: one event per pass of the csv, each naming its site.
  const ProgramRun ics =
      run(dir, kOverflights,
          manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--format", "ics"}),
          {{"SOURCE_DATE_EPOCH", "1700000000"}});
  ASSERT_EQ(ics.exitStatus, 0) << ics.err;
  const ProgramRun csv =
      run(dir, kOverflights,
          manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--format", "csv"}));
  std::string unfolded;
  for (std::size_t i = 0; i < ics.out.size(); ++i) {
    if (ics.out.compare(i, 3, "\r\n ") == 0) {
      i += 2;
    } else {
      unfolded += ics.out[i];
    }
  }
  const auto rows = csvRecords(csv.out);
  std::size_t events = 0;
  for (std::size_t at = unfolded.find("BEGIN:VEVENT"); at != std::string::npos;
       at = unfolded.find("BEGIN:VEVENT", at + 1)) {
    ++events;
  }
  EXPECT_EQ(events, rows.size() - 1);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::string stamp = rows[i][5];
    stamp.erase(std::remove(stamp.begin(), stamp.end(), '-'), stamp.end());
    stamp.erase(std::remove(stamp.begin(), stamp.end(), ':'), stamp.end());
    std::string escapedName = rows[i][0];
    std::string encoded;
    for (unsigned char ch : rows[i][0]) {
      if (std::isalnum(ch) || ch == '.' || ch == '_' || ch == '~') {
        encoded += static_cast<char>(ch);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", ch);
        encoded += hex;
      }
    }
    const std::size_t comma = escapedName.find(',');
    if (comma != std::string::npos) escapedName.insert(comma, "\\");
    // The UID names the orbit, the search kind and the site (then its point and radius).
    EXPECT_NE(unfolded.find("UID:" + rows[i][1] + "-point-site-" + encoded + "-"),
              std::string::npos)
        << rows[i][0] << " " << rows[i][1];
    EXPECT_NE(unfolded.find("DTSTART:" + stamp + "\r\n"), std::string::npos) << rows[i][1];
    EXPECT_NE(unfolded.find("SUMMARY:KOVA orbit " + rows[i][1] + " over " + escapedName + ":"),
              std::string::npos);
  }
}

TEST(OverflightsRegion, EachCellIsTheSinglePointSearchAtItsCentre) {
  const fs::path data = dataSet("shipped");
  struct Row {
    const char *what;
    const char *region;
    const char *cell;
    std::vector<std::pair<std::string, std::string>> centres;  // as written, in order
    int beyond;
  };
  const Row rows[] = {
      {"a small grid",
       "29,-82,31,-79",
       "1",
       {{"29.5", "-81.5"},
        {"29.5", "-80.5"},
        {"29.5", "-79.5"},
        {"30.5", "-81.5"},
        {"30.5", "-80.5"},
        {"30.5", "-79.5"}},
       0},
      {"across the dateline, the last column clipped",
       "-1,179,0,181.5",
       "1",
       {{"-0.5", "179.5"}, {"-0.5", "180.5"}, {"-0.5", "181.25"}},
       0},
      {"the band's latitudes", "24,10,37,11", "13", {{"30.5", "10.5"}}, 0},
      {"beyond the swath's reach", "79,0,81,1", "1", {{"79.5", "0.5"}, {"80.5", "0.5"}}, 2},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const ProgramRun r =
        run(scratch("region"), kOverflights,
            manyArgs(data, {"--region", row.region, "--cell", row.cell, "--radius", "600"}));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    if (row.beyond > 0) {
      EXPECT_EQ(r.err, "overflights: " + std::to_string(row.beyond) + " of the " +
                           std::to_string(row.centres.size()) +
                           " cells lie north or south of the swath's reach and have no "
                           "passes\n");
    } else {
      EXPECT_EQ(r.err, "");
    }
    const auto cells = csvRecords(r.out);
    ASSERT_EQ(cells.size(), row.centres.size() + 1);
    EXPECT_EQ(cells[0],
              (std::vector<std::string>{"lat", "lon", "passes", "ascending", "descending",
                                        "day_passes", "first_utc", "last_utc", "max_gap_h",
                                        "mean_gap_h", "median_gap_h", "sunlit_passes",
                                        "days_with_pass", "response_mean_h", "response_max_h"}));
    for (std::size_t i = 0; i < row.centres.size(); ++i) {
      const auto &[lat, lon] = row.centres[i];
      SCOPED_TRACE(lat + "," + lon);
      EXPECT_EQ(cells[i + 1].at(0), lat);
      EXPECT_EQ(cells[i + 1].at(1), lon);
      std::vector<std::vector<std::string>> single;
      const ProgramRun finder = finderRun(Query{kStart, kStop, lat, lon, "600"}, data);
      if (row.beyond == 0) {
        ASSERT_EQ(finder.exitStatus, 0);
        single = csvRecords(singlePointCsv(data, lat, lon, "600"));
        single.erase(single.begin());
        // The finder's report lists the passes of the orbits it searched; the cell's figures
        // and the single point's csv hold those of the dates' window, never more.
        std::smatch found;
        ASSERT_TRUE(
            std::regex_search(finder.out, found, std::regex("(\\d+) overflights were found")));
        EXPECT_LE(single.size(), std::stoul(found[1].str())) << finder.out;
      } else {
        EXPECT_NE(finder.out.find("Box N or S of swath boundaries"), std::string::npos);
      }
      expectFigures(cells[i + 1], 2, figuresOf(single));
    }
  }
}

TEST(OverflightsRegion, JsonAndGeojsonHoldTheCsvsCells) {
  const std::string python = KOVA_PYTHON3;
  if (python.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("region-json");
  const std::vector<std::string> base = {"--region", "20,-90,40.5,-70", "--cell",
                                         "2.5",      "--radius",        "400"};
  for (const char *format : {"json", "geojson"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> args = base, csvArgs = base;
    args.insert(args.end(), {"--format", format});
    const ProgramRun j = run(dir, kOverflights, manyArgs(data, args));
    const ProgramRun c = run(dir, kOverflights, manyArgs(data, csvArgs));
    ASSERT_EQ(j.exitStatus, 0) << j.err;
    ASSERT_EQ(c.exitStatus, 0) << c.err;
    writeFile(dir / "out.json", j.out);
    writeFile(dir / "out.csv", c.out);
    const ProgramRun check = run(
        dir, python,
        {KOVA_APPS_TEST_DIR "/sites_read_back.py", format, "out.json", "out.csv", kStart, kStop});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
  }
}

TEST(OverflightsManyPoints, KmlAndTheHeatMapHoldEverySiteAndCell) {
  const std::string python = KOVA_PYTHON3;
  if (python.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("kml");
  writeFile(dir / "sites.csv", sitesCsv());
  const ProgramRun sites =
      run(dir, kOverflights,
          manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--format", "kml"}));
  ASSERT_EQ(sites.exitStatus, 0) << sites.err;
  const ProgramRun csv =
      run(dir, kOverflights,
          manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--format", "csv"}));
  writeFile(dir / "sites.kml", sites.out);
  const ProgramRun region =
      run(dir, kOverflights,
          manyArgs(data, {"--region", "20,-90,30,-75", "--cell", "5", "--radius", "400", "--format",
                          "kml", "--map", "heat.svg", "--map-figure", "day_passes"}));
  ASSERT_EQ(region.exitStatus, 0) << region.err;
  writeFile(dir / "cells.kml", region.out);
  // Parsed as XML: a Folder per site named after it, a pass Placemark per csv row (each
  // folder also holds its point and its circle), a Placemark per cell, the heat map an SVG
  // with a rect per cell.
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "k = '{http://www.opengis.net/kml/2.2}'\n"
      "folders = ET.parse('sites.kml').getroot().iter(k + 'Folder')\n"
      "names, marks = [], 0\n"
      "for f in folders:\n"
      "    names.append(f.find(k + 'name').text)\n"
      "    marks += len(f.findall(k + 'Placemark')) - 2\n"
      "cells = len(list(ET.parse('cells.kml').getroot().iter(k + 'Placemark')))\n"
      "svg = ET.parse('heat.svg').getroot()\n"
      "rects = [e for e in svg.iter('{http://www.w3.org/2000/svg}rect')\n"
      "         if 'data-lat' in e.attrib]\n"
      "print('|'.join(names), marks, cells, len(rects))\n";
  writeFile(dir / "count.py", script);
  const ProgramRun counted = run(dir, python, {"count.py"});
  ASSERT_EQ(counted.exitStatus, 0) << counted.err;
  std::string names;
  for (const TestSite &s : kSites) names += (names.empty() ? "" : "|") + s.plainName;
  EXPECT_EQ(counted.out, names + " " + std::to_string(csvRecords(csv.out).size() - 1) + " 6 6\n");
}

// Site names holding control characters (and U+FFFF): the KML stays well-formed XML, with
// each character XML 1.0 forbids replaced by U+FFFD; tab and line feed kept.
TEST(OverflightsManyPoints, ControlCharactersInSiteNamesLeaveTheKmlWellFormed) {
  const std::string python = KOVA_PYTHON3;
  if (python.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("kml-control");
  writeFile(dir / "sites.csv",
            "name,lat,lon\n"
            "\"bell\x07ring\",30.5,-80.5\n"
            "\"esc\x1b[31mred\x7f\",28.5,-81\n"
            "\"tab\there\nline\",25,-80\n"
            "\"non\xEF\xBF\xBF"
            "char \x01\x02\x1f\",20,-75\n");
  const ProgramRun kml =
      run(dir, kOverflights,
          manyArgs(data, {"--sites", "sites.csv", "--radius", "500", "--format", "kml"}));
  ASSERT_EQ(kml.exitStatus, 0) << kml.err;
  writeFile(dir / "sites.kml", kml.out);
  const std::string script =
      "import xml.etree.ElementTree as ET\n"
      "k = '{http://www.opengis.net/kml/2.2}'\n"
      "root = ET.parse('sites.kml').getroot()\n"
      "names = [f.find(k + 'name').text for f in root.iter(k + 'Folder')]\n"
      "marks = [p.find(k + 'name').text for p in root.iter(k + 'Placemark')]\n"
      "print(ascii(names))\n"
      "print(len(marks) > 8)\n";
  writeFile(dir / "names.py", script);
  const ProgramRun parsed = run(dir, python, {"names.py"});
  ASSERT_EQ(parsed.exitStatus, 0) << parsed.err;
  EXPECT_EQ(parsed.out,
            "['bell\\ufffdring', 'esc\\ufffd[31mred\\ufffd', 'tab\\there\\nline', "
            "'non\\ufffdchar \\ufffd\\ufffd\\ufffd']\nTrue\n");
}

TEST(OverflightsManyPoints, OutputIsTheSameForEveryThreadCountAndAcrossShards) {
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("threads");
  writeFile(dir / "sites.csv", sitesCsv());
  struct Row {
    const char *what;
    std::vector<std::string> args;
    bool concatenates;  // csv and text: the shards' outputs concatenate to the whole
  };
  const Row rows[] = {
      {"region csv", {"--region", "-60,-180,60,180", "--cell", "10", "--radius", "300"}, true},
      {"region json",
       {"--region", "-60,-180,60,180", "--cell", "10", "--radius", "300", "--format", "json"},
       false},
      {"sites csv", {"--sites", "sites.csv", "--radius", "500", "--format", "csv"}, true},
      {"sites text", {"--sites", "sites.csv", "--radius", "500"}, true},
      {"sites stats", {"--sites", "sites.csv", "--radius", "500", "--stats"}, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> one = row.args, eight = row.args;
    one.insert(one.end(), {"--threads", "1"});
    eight.insert(eight.end(), {"--threads", "8"});
    const ProgramRun a = run(dir, kOverflights, manyArgs(data, one));
    const ProgramRun b = run(dir, kOverflights, manyArgs(data, eight));
    ASSERT_EQ(a.exitStatus, 0) << a.err;
    ASSERT_EQ(b.exitStatus, 0) << b.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
    if (!row.concatenates) continue;
    std::string joined;
    for (const char *shard : {"1/3", "2/3", "3/3"}) {
      std::vector<std::string> part = row.args;
      part.insert(part.end(), {"--shard", shard, "--threads", "3"});
      const ProgramRun p = run(dir, kOverflights, manyArgs(data, part));
      ASSERT_EQ(p.exitStatus, 0) << p.err;
      joined += p.out;
    }
    EXPECT_EQ(joined, a.out);
  }
}

TEST(OverflightsManyPoints, BadInputExitsTwoWithAMessageAndNoOutput) {
  const fs::path data = dataSet("shipped");
  struct Row {
    const char *what;
    std::string file;  // the sites file's contents ("" with no file argument below)
    std::vector<std::string> args;
    const char *message;  // the start of standard error
  };
  const std::string longLine = "lat,lon\n1,2," + std::string(70000, 'x') + "\n";
  const std::vector<std::string> sitesArgs = {"--sites", "sites.csv", "--radius", "100"};
  const Row rows[] = {
      {"missing column", "lat,long\n1,2\n", sitesArgs,
       "overflights: --sites sites.csv: line 1: the header row has no column lon (or "
       "longitude)"},
      {"semicolons", "name;lat;lon\nA;1;2\n", sitesArgs,
       "overflights: --sites sites.csv: line 1: the header row has no column lat (or "
       "latitude); it must name at least lat and lon; its names are separated by semicolons "
       "(';'), but a sites file separates its fields with commas\n"},
      {"tabs", "lat\tlon\n1\t2\n", sitesArgs,
       "overflights: --sites sites.csv: line 1: the header row has no column lat (or "
       "latitude); it must name at least lat and lon; its names are separated by tabs, but a "
       "sites file separates its fields with commas\n"},
      {"semicolon in one of several names", "lat;x,long\n1,2\n", sitesArgs,
       "overflights: --sites sites.csv: line 1: the header row has no column lat (or "
       "latitude); it must name at least lat and lon\n"},
      {"not a number", "lat,lon\n1,2\n3,x\n", sitesArgs,
       "overflights: --sites sites.csv: line 3, column 2 (lon): 'x' is not a number"},
      {"latitude out of range", "lat,lon\n-91,2\n", sitesArgs,
       "overflights: --sites sites.csv: line 2, column 1 (lat): -91 is outside -90 .. 90"},
      {"longitude out of range", "lat,lon\n1,400\n", sitesArgs,
       "overflights: --sites sites.csv: line 2, column 2 (lon): 400 is outside -360 .. 360"},
      {"radius out of range", "lat,lon,radius_km\n1,2,900\n", sitesArgs,
       "overflights: --sites sites.csv: line 2, column 3 (radius_km): 900 is outside 0 .. "
       "800"},
      {"empty file", "", sitesArgs, "overflights: --sites sites.csv: the file is empty"},
      {"header only", "lat,lon\n", sitesArgs, "overflights: --sites sites.csv: no sites"},
      {"over-long line", longLine, sitesArgs,
       "overflights: --sites sites.csv: line 2: longer than 65536 bytes"},
      {"NUL byte",
       std::string("lat,lon\n1,\0"
                   "2\n",
                   12),
       sitesArgs, "overflights: --sites sites.csv: line 2, column 2: a NUL byte"},
      {"ragged row", "lat,lon,name\n1,2\n", sitesArgs,
       "overflights: --sites sites.csv: line 2, column 3 (name): the row ends after 2 fields"},
      {"not UTF-8", "name,lat,lon\n\xE9t\xE9,1,2\n", sitesArgs,
       "overflights: --sites sites.csv: line 2, column 1: byte 0xE9 is not UTF-8"},
      {"no such file",
       "",
       {"--sites", "missing.csv", "--radius", "100"},
       "overflights: --sites missing.csv: cannot be opened: No such file or directory"},
      {"a directory",
       "",
       {"--sites", ".", "--radius", "100"},
       "overflights: --sites .: is a directory, not a sites file"},
      {"south not below north",
       "",
       {"--region", "10,0,10,1", "--cell", "1", "--radius", "100"},
       "overflights: --region: SOUTH 10 is not below NORTH 10"},
      {"south above north",
       "",
       {"--region", "20,0,10,1", "--cell", "1", "--radius", "100"},
       "overflights: --region: SOUTH 20 is not below NORTH 10"},
      {"cell of 0",
       "",
       {"--region", "0,0,10,10", "--cell", "0", "--radius", "100"},
       "overflights: --cell: 0 is not a cell size above 0 degrees"},
      {"cell NaN",
       "",
       {"--region", "0,0,10,10", "--cell", "nan", "--radius", "100"},
       "overflights: --cell: 'nan' is not a number of degrees"},
      {"too many cells",
       "",
       {"--region", "-90,-180,90,180", "--cell", "0.05", "--radius", "100"},
       "overflights: --region with --cell 0.05 makes 25920000 cells; at most 10000000"},
      {"band with sites",
       "lat,lon\n1,2\n",
       {"--sites", "sites.csv", "--band"},
       "overflights: --band cannot be used with --sites"},
      {"sites with region",
       "lat,lon\n1,2\n",
       {"--sites", "sites.csv", "--region", "0,0,1,1", "--cell", "1", "--radius", "1"},
       "overflights: --sites and --region cannot be combined"},
      {"geojson with stats",
       "lat,lon\n1,2\n",
       {"--sites", "sites.csv", "--radius", "1", "--stats", "--format", "geojson"},
       "overflights: --format geojson cannot be used with --stats"},
      {"bad shard",
       "lat,lon\n1,2\n",
       {"--sites", "sites.csv", "--radius", "1", "--shard", "4/3"},
       "overflights: --shard: '4/3' is not K/N"},
      {"bad thread count",
       "",
       {"--region", "0,0,1,1", "--cell", "1", "--radius", "1", "--threads", "0"},
       "overflights: --threads: '0' is not a whole number from 1 to 4096"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const fs::path dir = scratch("bad-input");
    writeFile(dir / "sites.csv", row.file);
    const ProgramRun r = run(dir, kOverflights, manyArgs(data, row.args));
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(row.message, 0), 0u) << r.err;
  }
}

}  // namespace

namespace {

// Without a usable leap-second table a many-point run fails as the single point does: the
// search's message for the start date, then the hint naming the table's file (exit 1, no
// output). A region run the same.
TEST(OverflightsManyPoints, NoUsableLeapSecondTableIsNamedAsForTheSinglePoint) {
  const fs::path data = scratch("no-leapsec");
  for (const char *f : {"long.dat", "pred_fit.dat", "spa_model_params.dat"}) {
    fs::copy_file(dataSet("shipped") / f, data / f);
  }
  const fs::path dir = scratch("no-leapsec-run");
  writeFile(dir / "sites.csv", "lat,lon\n30.5,-80.5\n");
  const std::string hint =
      "overflights: the dates cannot be converted to TAI: no usable "
      "leap-second table " +
      (data / "leapsec.dat").string() + "\n";
  const std::vector<std::vector<std::string>> runs = {
      manyArgs(data, {"--sites", "sites.csv", "--radius", "100", "--format", "csv"}),
      manyArgs(data, {"--region", "30,-81,31,-80", "--cell", "1", "--radius", "100"})};
  for (const std::vector<std::string> &args : runs) {
    const ProgramRun r = run(dir, kOverflights, args);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    ASSERT_GE(r.err.size(), hint.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - hint.size()), hint) << r.err;
    EXPECT_NE(r.err.find("Start date UTCA to TAI conversion failed"), std::string::npos);
  }
  const ProgramRun point = run(
      dir, kOverflights,
      manyArgs(data, {"--lat", "30.5", "--lon", "-80.5", "--radius", "100", "--format", "csv"}));
  EXPECT_EQ(point.exitStatus, 1);
  EXPECT_EQ(point.err.substr(point.err.size() - hint.size()), hint) << point.err;
}

}  // namespace
