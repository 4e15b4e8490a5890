// The many-point runs' own parts in the planning library, on constructed data: the sites
// file's reader, the grid of a region, the shard split, the revisit figures and the ordered
// thread pool.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "mission.h"
#include "pass_records.h"
#include "plan.h"
#include "run_ordered.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

namespace fs = std::filesystem;

// ---- The sites file ------------------------------------------------------------------------

struct ExpectedSite {
  const char *name;
  float lat, lon, radius;
  int line;
};

TEST(SitesFile, AcceptsTheFormsOfRfc4180AndTheUsualHeaders) {
  struct Row {
    const char *what;
    std::string bytes;
    std::vector<ExpectedSite> sites;
  };
  const Row rows[] = {
      {"LF, no name column: row numbers",
       "lat,lon\n30.5,-80.5\n-10,200\n",
       {{"1", 30.5f, -80.5f, 300, 2}, {"2", -10, 200, 300, 3}}},
      {"CRLF, last line end missing, byte-order mark",
       "\xEF\xBB\xBFname,lat,lon\r\nA,1,2\r\nB,3,4",
       {{"A", 1, 2, 300, 2}, {"B", 3, 4, 300, 3}}},
      {"long names, any case, blanks around names and numbers, other columns ignored",
       " Latitude ,NOTE,LONGITUDE\t,Name\n 1.5 ,x, -2.5\t,Here\n",
       {{"Here", 1.5f, -2.5f, 300, 2}}},
      {"quoted fields: commas, doubled quotes, a line break inside; lines counted",
       "name,lat,lon,comment\n\"Cape, \"\"North\"\"\",10,20,\"two\nlines\"\nnext,11,21,\n",
       {{"Cape, \"North\"", 10, 20, 300, 2}, {"next", 11, 21, 300, 4}}},
      {"own radius; an empty one takes --radius",
       "lat,lon,radius_km\n1,2,780\n3,4,\n",
       {{"1", 1, 2, 780, 2}, {"2", 3, 4, 300, 3}}},
      {"blank lines are skipped and not counted as rows",
       "lat,lon\n\n1,2\n\r\n\n3,4\n\n",
       {{"1", 1, 2, 300, 3}, {"2", 3, 4, 300, 6}}},
      {"an empty name is the row number; names keep their blanks and UTF-8",
       "name,lat,lon\n,1,2\n Zürich ,3,4\n",
       {{"1", 1, 2, 300, 2}, {" Zürich ", 3, 4, 300, 3}}},
      {"the limits themselves",
       "lat,lon,radius_km\n-90,-360,0\n90,360,800\n",
       {{"1", -90, -360, 0, 2}, {"2", 90, 360, 800, 3}}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Site> sites;
    std::string error;
    ASSERT_TRUE(kova::parseSitesCsv(row.bytes, 300.0f, &sites, &error)) << error;
    ASSERT_EQ(sites.size(), row.sites.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
      EXPECT_EQ(sites[i].name, row.sites[i].name);
      EXPECT_EQ(sites[i].latitude, row.sites[i].lat);
      EXPECT_EQ(sites[i].longitude, row.sites[i].lon);
      EXPECT_EQ(sites[i].radius, row.sites[i].radius);
      EXPECT_EQ(sites[i].line, row.sites[i].line);
    }
  }
}

TEST(SitesFile, RefusesEachFaultNamingItsLineAndColumn) {
  struct Row {
    const char *what;
    std::string bytes;
    bool haveRadius;
    std::string message;
  };
  const std::string longLine =
      "lat,lon\n1,2," + std::string(kova::mission::kMaxSitesLineBytes, 'x') + "\n";
  const Row rows[] = {
      {"empty file", "", true,
       "the file is empty; a header row naming lat and lon, then one row per site, was "
       "expected"},
      {"only a byte-order mark and blank lines", "\xEF\xBB\xBF\n\n", true,
       "the file is empty; a header row naming lat and lon, then one row per site, was "
       "expected"},
      {"header only", "lat,lon\r\n", true, "no sites: the file has a header row but no data row"},
      {"no lon column", "lat,long\n1,2\n", true,
       "line 1: the header row has no column lon (or longitude); it must name at least lat "
       "and lon"},
      {"no lat column", "name,lon\n1,2\n", true,
       "line 1: the header row has no column lat (or latitude); it must name at least lat "
       "and lon"},
      {"a column named twice", "lat,lon,Latitude\n1,2,3\n", true,
       "line 1, column 3 (Latitude): column lat already gives it (column 1)"},
      {"no radius anywhere", "lat,lon\n1,2\n", false,
       "line 1: the header row has no column radius_km and no --radius is given; give a "
       "search radius"},
      {"an empty radius without --radius", "lat,lon,radius_km\n1,2,100\n1,2,\n", false,
       "line 3, column 3 (radius_km): empty; a radius in km was expected (no --radius is "
       "given)"},
      {"not a number", "lat,lon\n1,2\n3,4x\n", true,
       "line 3, column 2 (lon): '4x' is not a number (a longitude in degrees was expected)"},
      {"nan is not a number", "lat,lon\nnan,2\n", true,
       "line 2, column 1 (lat): 'nan' is not a number (a latitude in degrees was expected)"},
      {"empty latitude", "lat,lon\n,2\n", true,
       "line 2, column 1 (lat): empty; a latitude in degrees was expected"},
      {"latitude out of range", "lat,lon\n90.5,2\n", true,
       "line 2, column 1 (lat): 90.5 is outside -90 .. 90"},
      {"longitude out of range", "lat,lon\n1,-361\n", true,
       "line 2, column 2 (lon): -361 is outside -360 .. 360"},
      {"radius out of range", "lat,lon,radius_km\n1,2,801\n", true,
       "line 2, column 3 (radius_km): 801 is outside 0 .. 800"},
      {"negative radius", "lat,lon,radius_km\n1,2,-1\n", true,
       "line 2, column 3 (radius_km): -1 is outside 0 .. 800"},
      {"a short row", "lat,lon,name\n1,2,a\n3,4\n", true,
       "line 3, column 3 (name): the row ends after 2 fields, but the header row has 3 "
       "columns"},
      {"a long row", "lat,lon\n1,2,3\n", true,
       "line 2, column 3: the row has more fields than the header row's 2 columns"},
      {"a lone quoted empty field is a row", "lat,lon\n\"\"\n", true,
       "line 2, column 2 (lon): the row ends after 1 fields, but the header row has 2 "
       "columns"},
      {"a quote inside an unquoted field", "lat,lon,name\n1,2,a\"b\n", true,
       "line 2, column 3: a quote inside an unquoted field (quote the whole field and write "
       "the quote twice)"},
      {"text after a closing quote", "lat,lon,name\n1,2,\"a\"b\n", true,
       "line 2, column 3: a character follows the closing quote (a quote inside a quoted "
       "field is written twice)"},
      {"a line break in a quoted header name, shown on one line",
       "name,lat,lon,\"two\r\nlines\"\nn,1,2\n", true,
       "line 3, column 4 (two\\r\\nlines): the row ends after 3 fields, but the header row "
       "has 4 columns"},
      {"a line break in a quoted value, shown on one line", "lat,lon\n\"1\n2\",3\n", true,
       "line 2, column 1 (lat): '1\\n2' is not a number (a latitude in degrees was expected)"},
      {"a quoted field never closed, named where it begins", "lat,lon,name\n1,2,\"a\n\nb\n", true,
       "line 2, column 3: the quoted field is never closed"},
      {"a bare carriage return", "lat,lon\r1,2\r", true,
       "line 1, column 2: a carriage return not followed by a line feed"},
      {"a NUL byte",
       std::string("lat,lon\n1,2\n3,\0"
                   "4\n",
                   16),
       true, "line 3, column 2: a NUL byte (the file must be UTF-8 text)"},
      {"Latin-1 instead of UTF-8", "name,lat,lon\nZ\xFCrich,1,2\n", true,
       "line 2, column 1: byte 0xFC is not UTF-8 (save the file as UTF-8)"},
      {"an overlong UTF-8 form", "name,lat,lon\n\xC0\xAF,1,2\n", true,
       "line 2, column 1: byte 0xC0 is not UTF-8 (save the file as UTF-8)"},
      {"a UTF-8 surrogate", "name,lat,lon\n\xED\xA0\x80,1,2\n", true,
       "line 2, column 1: byte 0xED is not UTF-8 (save the file as UTF-8)"},
      {"a truncated UTF-8 sequence at the end", "lat,lon,name\n1,2,\xE2\x82", true,
       "line 2, column 3: byte 0xE2 is not UTF-8 (save the file as UTF-8)"},
      {"a header name with a line break, shown on one line", "lat,lon,\"two\nlines\"\n1,2\n", true,
       "line 3, column 3 (two\\nlines): the row ends after 2 fields, but the header row has 3 "
       "columns"},
      {"a long value, shown cut", "lat,lon\n1," + std::string(50, '7') + "x\n", true,
       "line 2, column 2 (lon): '" + std::string(40, '7') +
           "...' is not a number (a longitude in degrees was expected)"},
      {"an over-long line", longLine, true,
       "line 2: longer than 65536 bytes (is this a sites file?)"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<Site> sites = {Site{}};
    std::string error;
    EXPECT_FALSE(kova::parseSitesCsv(
        row.bytes, row.haveRadius ? std::optional<float>(300.0f) : std::nullopt, &sites, &error));
    EXPECT_EQ(error, row.message);
    EXPECT_EQ(sites.size(), 1u);  // untouched
  }
}

TEST(SitesFile, LineOfExactlyTheLimitIsRead) {
  const std::string name(kova::mission::kMaxSitesLineBytes - 4, 'n');
  std::vector<Site> sites;
  std::string error;
  ASSERT_TRUE(kova::parseSitesCsv("name,lat,lon\n" + name + ",1,2\n", 0.0f, &sites, &error))
      << error;
  EXPECT_EQ(sites.at(0).name, name);
}

// ---- The grid ------------------------------------------------------------------------------

TEST(RegionGrid, CellsCoverTheRegionRowByRowFromTheSouthWestCorner) {
  struct Row {
    const char *what;
    double s, w, n, e, cell;
    std::int64_t rows, columns;
    // the last cell: its corners and centre
    double lastS, lastW, lastN, lastE;
    float lastLat, lastLon;
  };
  const Row rows[] = {
      {"global 1 degree", -90, -180, 90, 180, 1, 180, 360, 89, 179, 90, 180, 89.5f, 179.5f},
      {"global 0.25 degree", -90, -180, 90, 180, 0.25, 720, 1440, 89.75, 179.75, 90, 180, 89.875f,
       179.875f},
      {"global 0.1 degree: 180 / 0.1 is 1800, not 1801", -90, -180, 90, 180, 0.1, 1800, 3600,
       -90 + 1799 * 0.1, -180 + 3599 * 0.1, 90, 180,
       static_cast<float>((-90 + 1799 * 0.1 + 90) / 2),
       static_cast<float>((-180 + 3599 * 0.1 + 180) / 2)},
      {"not a multiple: the last row and column clipped", 0, 10, 1, 10.5, 0.3, 4, 2, 0.9, 10.3, 1,
       10.5, 0.95f, 10.4f},
      {"a cell larger than the region", 10, 20, 10.5, 20.25, 5, 1, 1, 10, 20, 10.5, 20.25, 10.25f,
       20.125f},
      {"across the dateline as 170 .. 190", -1, 170, 1, 190, 10, 1, 2, -1, 180, 1, 190, 0.0f,
       185.0f},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    RegionGrid grid;
    std::string error;
    ASSERT_TRUE(kova::makeRegionGrid({row.s, row.w, row.n, row.e}, row.cell, &grid, &error))
        << error;
    EXPECT_EQ(grid.rows, row.rows);
    EXPECT_EQ(grid.columns, row.columns);
    const GridCell first = kova::gridCell(grid, 0);
    EXPECT_EQ(first.south, row.s);
    EXPECT_EQ(first.west, row.w);
    const GridCell last = kova::gridCell(grid, grid.cells() - 1);
    EXPECT_DOUBLE_EQ(last.south, row.lastS);
    EXPECT_DOUBLE_EQ(last.west, row.lastW);
    EXPECT_EQ(last.north, row.lastN);
    EXPECT_EQ(last.east, row.lastE);
    EXPECT_FLOAT_EQ(last.lat, row.lastLat);
    EXPECT_FLOAT_EQ(last.lon, row.lastLon);
    if (grid.columns > 1 && grid.rows > 1) {
      // West to east within a row, then the next row north; neighbours share edges.
      const GridCell second = kova::gridCell(grid, 1);
      EXPECT_EQ(second.south, first.south);
      EXPECT_EQ(second.west, first.east);
      const GridCell above = kova::gridCell(grid, grid.columns);
      EXPECT_EQ(above.west, first.west);
      EXPECT_EQ(above.south, first.north);
    }
  }
}

TEST(RegionGrid, RefusesUnusableRegionsCellsAndGridsOverTheLimit) {
  struct Row {
    double s, w, n, e, cell;
    const char *message;
  };
  const double nan = std::nan("");
  const Row rows[] = {
      {10, 0, 10, 1, 1, "--region: SOUTH 10 is not below NORTH 10"},
      {20, 0, 10, 1, 1, "--region: SOUTH 20 is not below NORTH 10"},
      {0, 5, 1, 5, 1,
       "--region: WEST 5 is not below EAST 5 (give a region crossing 180 degrees as, for "
       "example, 170,190)"},
      {-91, 0, 1, 1, 1, "--region: latitude -91 is outside -90 .. 90"},
      {0, 0, 90.5, 1, 1, "--region: latitude 90.5 is outside -90 .. 90"},
      {0, -361, 1, 1, 1, "--region: longitude -361 is outside -360 .. 360"},
      {0, -200, 1, 170, 1, "--region: -200 .. 170 spans 370 degrees of longitude, more than 360"},
      {0, 0, 1, 1, 0, "--cell: 0 is not a cell size above 0 degrees"},
      {0, 0, 1, 1, -1, "--cell: -1 is not a cell size above 0 degrees"},
      {0, 0, 1, 1, nan, "--cell: nan is not a cell size above 0 degrees"},
      {0, 0, 1, 1, HUGE_VAL, "--cell: inf is not a cell size above 0 degrees"},
      {-90, -180, 90, 180, 0.05,
       "--region with --cell 0.05 makes 25920000 cells; at most 10000000 are searched in one "
       "run (use a larger cell or a smaller region)"},
      {-90, -180, 90, 180, 1e-300,
       "--region with --cell 1e-300 makes over 10^18 cells; at most 10000000 are searched "
       "in one run (use a larger cell or a smaller region)"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.message);
    RegionGrid grid;
    grid.rows = -7;
    std::string error;
    EXPECT_FALSE(kova::makeRegionGrid({row.s, row.w, row.n, row.e}, row.cell, &grid, &error));
    EXPECT_EQ(error, row.message);
    EXPECT_EQ(grid.rows, -7);
  }
  RegionGrid grid;
  std::string error;
  EXPECT_TRUE(kova::makeRegionGrid({-90, -180, 90, 180}, 0.1, &grid, &error)) << error;
  EXPECT_EQ(grid.cells(), 6480000);
  EXPECT_TRUE(kova::makeRegionGrid({0, 0, 10, 100}, 0.01, &grid, &error)) << error;
  EXPECT_EQ(grid.cells(), kova::mission::kMaxGridCells);  // exactly at the limit
}

// ---- Shards --------------------------------------------------------------------------------

TEST(Shards, PartsAreConsecutiveCoverEverythingOnceAndDifferByAtMostOne) {
  for (std::int64_t total : {0, 1, 7, 200, 64800}) {
    for (int n : {1, 2, 3, 8, 13, 300}) {
      SCOPED_TRACE(std::to_string(total) + " in " + std::to_string(n));
      std::int64_t expectedBegin = 0;
      std::int64_t smallest = total, largest = 0;
      for (int k = 1; k <= n; ++k) {
        std::int64_t begin = -1, end = -1;
        kova::shardRange(total, k, n, &begin, &end);
        EXPECT_EQ(begin, expectedBegin);
        EXPECT_LE(begin, end);
        expectedBegin = end;
        smallest = std::min(smallest, end - begin);
        largest = std::max(largest, end - begin);
      }
      EXPECT_EQ(expectedBegin, total);
      EXPECT_LE(largest - smallest, 1);
    }
  }
}

// ---- Revisit figures -----------------------------------------------------------------------

using kovatest::makePass;

TEST(RevisitFigures, CountsSegmentsDaylightAndTheGapsBetweenCrossings) {
  using kova::Segment;
  const double t0 = 595476140.5;
  struct Row {
    const char *what;
    std::vector<PassRecord> passes;
    RevisitFigures expected;
  };
  const Row rows[] = {
      {"no pass", {}, RevisitFigures{}},
      {"one pass: no gaps",
       {makePass(1, Segment::kAscending, t0, "A", "06:00:00")},
       {1, 1, 0, 1, "A", "A", false, 0, 0, 0}},
      {"daylight bounds: 06:00:00 and 17:59:59 count, 05:59:59 and 18:00:00 do not",
       {makePass(1, Segment::kAscending, t0, "A", "05:59:59"),
        makePass(2, Segment::kDescending, t0 + 3600, "B", "06:00:00"),
        makePass(3, Segment::kDescending, t0 + 3 * 3600, "C", "17:59:59"),
        makePass(4, Segment::kAscending, t0 + 9 * 3600, "D", "18:00:00")},
       // gaps 1, 2, 6 h: max 6, mean 3, median 2
       {4, 2, 2, 2, "A", "D", true, 6, 3, 2}},
      {"an even number of gaps: the median is the mean of the middle two",
       {makePass(1, Segment::kAscending, t0, "A", "12:00:00"),
        makePass(2, Segment::kAscending, t0 + 1800, "B", "12:00:00"),
        makePass(3, Segment::kAscending, t0 + 1800 + 7200, "C", "23:00:00")},
       {3, 3, 0, 2, "A", "C", true, 2, 1.25, 1.25}},
      {"four gaps out of size order: the median is the mean of 3 and 5",
       {makePass(1, Segment::kAscending, t0, "A", "00:00:00"),
        makePass(2, Segment::kAscending, t0 + 5 * 3600, "B", "00:00:00"),
        makePass(3, Segment::kAscending, t0 + 6 * 3600, "C", "00:00:00"),
        makePass(4, Segment::kAscending, t0 + 9 * 3600, "D", "00:00:00"),
        makePass(5, Segment::kAscending, t0 + 17 * 3600, "E", "00:00:00")},
       {5, 5, 0, 0, "A", "E", true, 8, 4.25, 4}},
      {"crossings out of orbit order are sorted before the gaps are taken",
       {makePass(1, Segment::kAscending, t0 + 7200, "late", "00:00:00"),
        makePass(2, Segment::kAscending, t0, "early", "00:00:00"),
        makePass(3, Segment::kAscending, t0 + 3600, "middle", "00:00:00")},
       {3, 3, 0, 0, "early", "late", true, 1, 1, 1}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const RevisitFigures f = kova::revisitFigures(row.passes);
    EXPECT_EQ(f.passes, row.expected.passes);
    EXPECT_EQ(f.ascending, row.expected.ascending);
    EXPECT_EQ(f.descending, row.expected.descending);
    EXPECT_EQ(f.dayPasses, row.expected.dayPasses);
    EXPECT_EQ(f.firstUtc, row.expected.firstUtc);
    EXPECT_EQ(f.lastUtc, row.expected.lastUtc);
    EXPECT_EQ(f.hasGaps, row.expected.hasGaps);
    EXPECT_DOUBLE_EQ(f.maxGapH, row.expected.maxGapH);
    EXPECT_DOUBLE_EQ(f.meanGapH, row.expected.meanGapH);
    EXPECT_DOUBLE_EQ(f.medianGapH, row.expected.medianGapH);
  }
}

// The figures from the crossings alone against the figures of the passes with their texts,
// on real searches and on instants placed at the daylight limits and in a leap second.
std::shared_ptr<const kova::Search> shippedSearch() {
  static const std::shared_ptr<const kova::Search> opened =
      kova::Search::open({KOVA_DATA_BUILD_DIR, ""});
  return opened;
}

void expectSameFigures(const RevisitFigures &a, const RevisitFigures &b) {
  EXPECT_EQ(a.passes, b.passes);
  EXPECT_EQ(a.ascending, b.ascending);
  EXPECT_EQ(a.descending, b.descending);
  EXPECT_EQ(a.dayPasses, b.dayPasses);
  EXPECT_EQ(a.firstUtc, b.firstUtc);
  EXPECT_EQ(a.lastUtc, b.lastUtc);
  EXPECT_EQ(a.hasGaps, b.hasGaps);
  EXPECT_EQ(a.maxGapH, b.maxGapH);
  EXPECT_EQ(a.meanGapH, b.meanGapH);
  EXPECT_EQ(a.medianGapH, b.medianGapH);
}

TEST(CrossingFigures, AreThoseOfThePassesWithTheirTexts) {
  kova::PointSearcher searcher(shippedSearch());
  const kova::LeapSecondTable &leaps = shippedSearch()->leapSeconds();
  int points = 0;
  for (float lat = -35.0f; lat <= 35.0f; lat += 7.0f) {
    for (float lon = -180.0f; lon < 360.0f; lon += 47.5f) {
      SCOPED_TRACE(std::to_string(lat) + "," + std::to_string(lon));
      kova::Query q;
      const bool whole = points % 9 == 0;
      q.start = whole ? kova::Date{1997, 12, 7} : kova::Date{2011, 1, 1};
      q.stop = whole ? kova::Date{2015, 12, 31} : kova::Date{2012, 12, 31};
      q.latitude = lat;
      q.longitude = lon;
      q.radius = 20.0f * static_cast<float>(points % 41);
      ++points;
      const kova::Result full = searcher.find(q);
      ASSERT_TRUE(full.ok);
      std::vector<PassRecord> records;
      for (const kova::Pass &p : full.passes) {
        PassRecord r;
        ASSERT_TRUE(kova::passRecord(leaps, lon, p, &r));
        records.push_back(r);
      }
      std::vector<kova::Crossing> crossings;
      ASSERT_TRUE(searcher.findCrossings(q, &crossings).ok);
      RevisitFigures fast;
      ASSERT_TRUE(kova::crossingFigures(leaps, lon, crossings, &fast));
      expectSameFigures(fast, kova::revisitFigures(records));
    }
  }

  // Local times placed on, just before and just after 06:00:00 and 18:00:00 (the text's
  // rounding to the microsecond included), and inside the leap second of 2012-06-30.
  std::vector<std::string> instants;
  for (const char *clock : {"05:59:59", "06:00:00", "17:59:59", "18:00:00"}) {
    for (const char *fraction : {".000000", ".000001", ".4999995", ".500000", ".9999994",
                                 ".9999996", ".995", ".989", ".011", ".2"}) {
      instants.push_back(std::string("2011-11-15T") + clock + fraction + "Z");
    }
  }
  instants.push_back("2012-06-30T23:59:60.300000Z");
  instants.push_back("2012-06-30T23:59:59.600000Z");
  for (const std::string &utc : instants) {
    SCOPED_TRACE(utc);
    double tai = 0.0;
    ASSERT_EQ(leaps.utcToTai(utc.c_str(), &tai), TIME_OK);
    for (float lon : {0.0f, 15.0f, -97.25f}) {
      kova::Pass p{};
      p.orbit = 1;
      p.segment = kova::Segment::kAscending;
      // The crossing whose local time plus half a second is the instant.
      p.crossingTai = tai - 0.5 - kova::localMeanSolarTai(lon, 0.0);
      PassRecord r;
      ASSERT_TRUE(kova::passRecord(leaps, lon, p, &r));
      RevisitFigures fast;
      ASSERT_TRUE(kova::crossingFigures(leaps, lon, {{1, p.segment, p.crossingTai}}, &fast));
      expectSameFigures(fast, kova::revisitFigures({r}));
    }
  }
}

TEST(GapFigures, MedianOfManyGapsIsTheSortedMiddle) {
  // Clustered gaps as a point's passes give them (short ones within a day, long ones between
  // days), ties included, in odd and even numbers, against the sorted gaps' middle.
  for (std::size_t count : {257u, 1000u, 1001u, 30001u}) {
    SCOPED_TRACE(count);
    std::vector<double> crossings;
    double t = 595476140.5570618;
    std::uint64_t state = count;
    for (std::size_t i = 0; i < count; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const int kind = static_cast<int>((state >> 33) % 4);
      t += kind == 0   ? 5479.0
           : kind == 1 ? 5479.0 + static_cast<double>(state >> 50)
                       : 36000.0 + static_cast<double>((state >> 40) % 9000);
      crossings.push_back(t);
    }
    std::vector<double> gaps;
    for (std::size_t i = 1; i < crossings.size(); ++i) {
      gaps.push_back((crossings[i] - crossings[i - 1]) / 3600.0);
    }
    std::sort(gaps.begin(), gaps.end());
    const std::size_t n = gaps.size();
    const double median = n % 2 ? gaps[n / 2] : (gaps[n / 2 - 1] + gaps[n / 2]) / 2.0;
    RevisitFigures f;
    std::reverse(crossings.begin(), crossings.end());  // out of order: sorted first
    kova::setGapFigures(&crossings, &f);
    EXPECT_TRUE(f.hasGaps);
    EXPECT_EQ(f.medianGapH, median);
    EXPECT_EQ(f.maxGapH, gaps.back());
  }
}

// ---- The ordered pool ----------------------------------------------------------------------

// The lock the consumer takes to advance its position (the ++nextConsumed in runOrdered) is
// not something this test can see fail: without it the output still comes in order, while
// the workers read the position unguarded. That data race is caught by the TSan workflow
// (cmake --workflow --preset tsan runs this test, label threads), which is what TSan is for;
// so this test keeps several threads at work.
TEST(RunOrdered, OutputIsInInputOrderForEveryNumberOfThreads) {
  const std::int64_t count = 2000;
  std::string reference;
  // Slow items (results finish out of order), then a slow consumer (the workers fill the
  // window and wait, and the results' slots are reused many times over).
  for (bool slowConsumer : {false, true}) {
    for (int threads : {1, 2, 8, 33}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, slow consumer " << slowConsumer);
      std::atomic<int> running{0};
      std::atomic<int> mostAtOnce{0};
      std::atomic<std::int64_t> consumed{10};
      std::atomic<std::int64_t> mostAhead{0};
      std::string out;
      std::int64_t expected = 10;
      kova::runOrdered<std::string>(
          10, 10 + count, threads,
          [&](std::int64_t i, int worker) {
            EXPECT_TRUE(worker >= 0 && worker < threads);
            const int now = ++running;
            int seen = mostAtOnce.load();
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            const std::int64_t ahead = i - consumed.load();
            std::int64_t most = mostAhead.load();
            while (ahead > most && !mostAhead.compare_exchange_weak(most, ahead)) {
            }
            if (!slowConsumer && i % 7 == 0) {
              std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            --running;
            return std::to_string(i) + ";";
          },
          [&](std::int64_t i, std::string &text) {
            EXPECT_EQ(i, expected++);
            out += text;
            if (slowConsumer && i % 5 == 0) {
              std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            ++consumed;
          });
      EXPECT_EQ(expected, 10 + count);
      EXPECT_LE(mostAtOnce.load(), threads);
      // No worker runs more than the window ahead of the item being consumed.
      EXPECT_LT(mostAhead.load(), kova::kRunOrderedWindowPerThread * threads);
      if (reference.empty()) reference = out;
      EXPECT_EQ(out, reference);
    }
  }
  int calls = 0;
  kova::runOrdered<std::string>(
      5, 5, 4, [&](std::int64_t, int) { return std::string("x"); },
      [&](std::int64_t, std::string &) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(RunOrdered, AnExceptionStopsTheRunAndReachesTheCaller) {
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    std::atomic<int> produced{0};
    EXPECT_THROW(kova::runOrdered<std::string>(
                     0, 100000, threads,
                     [&](std::int64_t i, int) {
                       ++produced;
                       if (i == 50) throw std::runtime_error("item 50");
                       return std::string();
                     },
                     [](std::int64_t, std::string &) {}),
                 std::runtime_error);
    EXPECT_LT(produced.load(), 100000);  // the run stopped (the window bounds the rest)

    std::int64_t consumed = 0;
    EXPECT_THROW(kova::runOrdered<std::string>(
                     0, 100000, threads, [](std::int64_t, int) { return std::string(); },
                     [&](std::int64_t i, std::string &) {
                       consumed = i;
                       if (i == 20) throw std::runtime_error("consumer");
                     }),
                 std::runtime_error);
    EXPECT_EQ(consumed, 20);
  }
}

}  // namespace
