// The renderers on constructed data: the sites and region writers of every format, the
// calendar's UIDs, the KML cells and a region's KML document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "formats.h"
#include "pass_records.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

namespace fs = std::filesystem;

using kovatest::makePass;

// ---- Writers -------------------------------------------------------------------------------

PlanPoint noPasses() {
  PlanPoint o;
  o.radiusUsed = 300.0f;
  o.hasFigures = true;
  return o;
}

PlanPoint twoPasses() {
  PlanPoint o;
  o.radiusUsed = 300.0f;
  PassRecord a = makePass(79741, kova::Segment::kAscending, 595476140.5570618,
                          "2011-11-15T02:02:14Z", "20:40:14");
  a.pass.rangeKm = 20;
  a.pass.direction = kova::Direction::kNone;
  a.direction = "";
  a.pass.lonMaxLat = -49.0666f;
  PassRecord b = makePass(79744, kova::Segment::kDescending, 595493744.7241608,
                          "2011-11-15T06:55:38Z", "01:33:38");
  b.pass.rangeKm = 300;
  b.pass.direction = kova::Direction::kSW;
  b.direction = "SW";
  b.pass.lonMaxLat = -119.855f;
  o.passes = {a, b};
  o.hasFigures = true;
  o.figures = kova::revisitFigures(o.passes);
  return o;
}

Site namedSite(const std::string &name) {
  Site s;
  s.name = name;
  s.latitude = 30.5f;
  s.longitude = -80.5f;
  s.radius = 300.0f;
  return s;
}

std::string wholeSitesRun(const SitesRun &run, const std::vector<Site> &sites,
                          const std::vector<PlanPoint> &outcomes, const std::string &report = "") {
  std::string out = sitesOutputHead(run);
  for (std::size_t i = 0; i < sites.size(); ++i) {
    out += siteOutputChunk(run, sites[i], outcomes[i], report, i == 0);
  }
  return out + sitesOutputTail(run);
}

TEST(SitesWriters, CsvAndStatsCsvHaveTheAgreedColumnsAndQuoteNames) {
  SitesRun run;
  run.start = date::year(2011) / 11 / 15;
  run.stop = date::year(2011) / 11 / 17;
  run.format = PlanFormat::kCsv;
  const std::vector<Site> sites = {namedSite("Cape, \"C\""), namedSite("empty")};
  const std::vector<PlanPoint> outcomes = {twoPasses(), noPasses()};
  EXPECT_EQ(wholeSitesRun(run, sites, outcomes),
            "site,orbit,range_km,segment,direction,crossing_utc,crossing_tai,lmst,lon_max_lat,sun_"
            "elevation_deg\r\n"
            "\"Cape, \"\"C\"\"\",79741,20,ascending,,2011-11-15T02:02:14Z,595476140.5570618,"
            "20:40:14,-49.0666,0.0\r\n"
            "\"Cape, \"\"C\"\"\",79744,300,descending,SW,2011-11-15T06:55:38Z,"
            "595493744.7241608,01:33:38,-119.855,0.0\r\n");
  run.stats = true;
  EXPECT_EQ(wholeSitesRun(run, sites, outcomes),
            "site,latitude,longitude,radius_km,passes,ascending,descending,day_passes,"
            "first_utc,last_utc,max_gap_h,mean_gap_h,median_gap_h,sunlit_passes,days_with_pass,"
            "response_mean_h,response_max_h\r\n"
            "\"Cape, \"\"C\"\"\",30.5,-80.5,300,2,1,1,0,2011-11-15T02:02:14Z,"
            "2011-11-15T06:55:38Z,4.890046416388618,4.890046416388618,4.890046416388618,0,0,0,0\r\n"
            "empty,30.5,-80.5,300,0,0,0,0,,,,,,0,0,0,0\r\n");
  run.header = false;  // a later shard: the same rows without the header
  EXPECT_EQ(wholeSitesRun(run, sites, outcomes).rfind("\"Cape", 0), 0u);
}

TEST(SitesWriters, JsonHoldsEverySiteWithItsPassesAndFigures) {
  SitesRun run;
  run.start = date::year(2011) / 11 / 15;
  run.stop = date::year(2011) / 11 / 17;
  run.format = PlanFormat::kJson;
  run.haveDefaultRadius = true;
  run.defaultRadius = 300.0f;
  const std::vector<Site> sites = {namedSite("A\"1"), namedSite("B")};
  const std::vector<PlanPoint> outcomes = {twoPasses(), noPasses()};
  EXPECT_EQ(
      wholeSitesRun(run, sites, outcomes),
      "{\n  \"search\": \"sites\",\n  \"start\": \"2011-11-15\",\n  \"stop\": \"2011-11-17\",\n"
      "  \"radius_km\": 300,\n  \"conditions\": {},\n  \"sites\": [\n"
      "    {\"name\": \"A\\\"1\", \"latitude\": 30.5, \"longitude\": -80.5, \"radius_km\": 300, "
      "\"passes\": [\n"
      "      {\"orbit\": 79741, \"range_km\": 20, \"segment\": \"ascending\", \"direction\": "
      "null, \"crossing_utc\": \"2011-11-15T02:02:14Z\", \"crossing_tai\": 595476140.5570618, "
      "\"lmst\": \"20:40:14\", \"lon_max_lat\": -49.0666, \"sun_elevation_deg\": 0.0},\n"
      "      {\"orbit\": 79744, \"range_km\": 300, \"segment\": \"descending\", \"direction\": "
      "\"SW\", \"crossing_utc\": \"2011-11-15T06:55:38Z\", \"crossing_tai\": "
      "595493744.7241608, \"lmst\": \"01:33:38\", \"lon_max_lat\": -119.855, "
      "\"sun_elevation_deg\": 0.0}\n"
      "    ], \"stats\": {\"passes\": 2, \"ascending\": 1, \"descending\": 1, \"day_passes\": 0, "
      "\"first_utc\": \"2011-11-15T02:02:14Z\", \"last_utc\": \"2011-11-15T06:55:38Z\", "
      "\"max_gap_h\": 4.890046416388618, \"mean_gap_h\": 4.890046416388618, "
      "\"median_gap_h\": 4.890046416388618, \"sunlit_passes\": 0, \"days_with_pass\": 0, "
      "\"response_mean_h\": 0, \"response_max_h\": 0}},\n"
      "    {\"name\": \"B\", \"latitude\": 30.5, \"longitude\": -80.5, \"radius_km\": 300, "
      "\"passes\": [], \"stats\": {\"passes\": 0, \"ascending\": 0, \"descending\": 0, "
      "\"day_passes\": 0, \"first_utc\": null, \"last_utc\": null, \"max_gap_h\": null, "
      "\"mean_gap_h\": null, \"median_gap_h\": null, \"sunlit_passes\": 0, \"days_with_pass\": 0, "
      "\"response_mean_h\": 0, \"response_max_h\": 0}}\n"
      "  ]\n}\n");
  run.stats = true;
  run.haveDefaultRadius = false;
  EXPECT_EQ(wholeSitesRun(run, {sites[1]}, {outcomes[1]}),
            "{\n  \"search\": \"sites\",\n  \"start\": \"2011-11-15\",\n  \"stop\": "
            "\"2011-11-17\",\n  \"radius_km\": null,\n  \"conditions\": {},\n  \"sites\": [\n"
            "    {\"name\": \"B\", \"latitude\": 30.5, \"longitude\": -80.5, \"radius_km\": 300, "
            "\"passes\": 0, \"ascending\": 0, \"descending\": 0, \"day_passes\": 0, "
            "\"first_utc\": null, \"last_utc\": null, \"max_gap_h\": null, \"mean_gap_h\": "
            "null, \"median_gap_h\": null, \"sunlit_passes\": 0, \"days_with_pass\": 0, "
            "\"response_mean_h\": 0, \"response_max_h\": 0}\n  ]\n}\n");
  EXPECT_EQ(wholeSitesRun(run, {}, {}).substr(wholeSitesRun(run, {}, {}).size() - 17),
            "\"sites\": [\n  ]\n}\n");
}

TEST(SitesWriters, CalendarNamesTheSiteInSummaryAndUidAndFoldsWithinCharacters) {
  SitesRun run;
  run.format = PlanFormat::kIcs;
  run.dtstamp = "20231114T221320Z";
  const std::string name = "Zürich – Sternwarte; Kuppel, Süd";
  const std::string out = wholeSitesRun(run, {namedSite(name)}, {twoPasses()});
  EXPECT_EQ(out.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
  // Unfolded, the summary holds the name with TEXT escapes.
  std::string unfolded;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 3, "\r\n ") == 0) {
      i += 2;
      continue;
    }
    unfolded += out[i];
  }
  EXPECT_NE(unfolded.find("\r\nSUMMARY:KOVA orbit 79744 over Zürich – Sternwarte\\; Kuppel\\, "
                          "Süd: descending\\, 300 km\\, track to the SW\r\n"),
            std::string::npos)
      << unfolded;
  EXPECT_NE(unfolded.find("\r\nUID:79741-point-site-Z%C3%BCrich%20%E2%80%93%20"
                          "Sternwarte%3B%20Kuppel%2C%20S%C3%BCd-30.5_-80.5-300km@kova\r\n"),
            std::string::npos)
      << unfolded;
  EXPECT_NE(unfolded.find("\r\nGEO:30.5;-80.5\r\n"), std::string::npos);
  // Every physical line at most 75 octets, and never cut inside a UTF-8 character.
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, 75u);
    if (end > start) {
      EXPECT_NE(static_cast<unsigned char>(out[start]) & 0xC0, 0x80u);
      if (out[start] == ' ' && end > start + 1) {
        EXPECT_NE(static_cast<unsigned char>(out[start + 1]) & 0xC0, 0x80u);
      }
    }
    start = end + 2;
  }
  EXPECT_EQ(out.substr(out.size() - 15), "END:VCALENDAR\r\n");
}

TEST(SitesWriters, TextGivesAHeadingLineThenTheReport) {
  SitesRun run;
  run.format = PlanFormat::kText;
  const PlanPoint o;
  EXPECT_EQ(wholeSitesRun(run, {namedSite("two\nlines")}, {o}, "\n\n OVERFLIGHTS ...\n\n"),
            "Site two lines: latitude 30.5, longitude -80.5\n\n\n OVERFLIGHTS ...\n\n");
}

TEST(RegionWriters, CsvJsonAndGeojsonHoldEachCellInGridOrder) {
  RegionRun run;
  run.start = date::year(2011) / 11 / 15;
  run.stop = date::year(2011) / 11 / 17;
  run.radius = 300.0f;
  std::string error;
  ASSERT_TRUE(kova::makeRegionGrid({0, 10, 1, 10.5}, 0.3, &run.grid, &error));
  RevisitFigures some = kova::revisitFigures(twoPasses().passes);
  const RevisitFigures none;
  const auto whole = [&](PlanFormat format) {
    run.format = format;
    std::string out = regionOutputHead(run);
    for (std::int64_t i = 0; i < 2; ++i) {
      out += cellOutputChunk(run, kova::gridCell(run.grid, i + 6), i == 0 ? some : none, i == 0);
    }
    return out + regionOutputTail(run);
  };
  EXPECT_EQ(whole(PlanFormat::kCsv),
            "lat,lon,passes,ascending,descending,day_passes,first_utc,last_utc,max_gap_h,"
            "mean_gap_h,median_gap_h,sunlit_passes,days_with_pass,response_mean_h,"
            "response_max_h\r\n"
            "0.95,10.15,2,1,1,0,2011-11-15T02:02:14Z,2011-11-15T06:55:38Z,4.890046416388618,"
            "4.890046416388618,4.890046416388618,0,0,0,0\r\n"
            "0.95,10.4,0,0,0,0,,,,,,0,0,0,0\r\n");
  EXPECT_EQ(whole(PlanFormat::kJson),
            "{\n  \"search\": \"region\",\n  \"start\": \"2011-11-15\",\n  \"stop\": "
            "\"2011-11-17\",\n  \"radius_km\": 300,\n  \"region\": [0, 10, 1, 10.5],\n"
            "  \"cell_deg\": 0.3,\n  \"conditions\": {},\n  \"cells\": [\n"
            "    {\"lat\": 0.95, \"lon\": 10.15, \"passes\": 2, \"ascending\": 1, \"descending\": "
            "1, \"day_passes\": 0, \"first_utc\": \"2011-11-15T02:02:14Z\", \"last_utc\": "
            "\"2011-11-15T06:55:38Z\", \"max_gap_h\": 4.890046416388618, \"mean_gap_h\": "
            "4.890046416388618, \"median_gap_h\": 4.890046416388618, \"sunlit_passes\": 0, "
            "\"days_with_pass\": 0, \"response_mean_h\": 0, \"response_max_h\": 0},\n"
            "    {\"lat\": 0.95, \"lon\": 10.4, \"passes\": 0, \"ascending\": 0, \"descending\": "
            "0, \"day_passes\": 0, \"first_utc\": null, \"last_utc\": null, \"max_gap_h\": "
            "null, \"mean_gap_h\": null, \"median_gap_h\": null, \"sunlit_passes\": 0, "
            "\"days_with_pass\": 0, \"response_mean_h\": 0, \"response_max_h\": 0}\n  ]\n}\n");
  const std::string geojson = whole(PlanFormat::kGeojson);
  EXPECT_EQ(geojson.rfind("{\n  \"type\": \"FeatureCollection\",\n  \"features\": [\n    "
                          "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Polygon\", "
                          "\"coordinates\": [[[10, 0.8999999999999999], [10.3, "
                          "0.8999999999999999], [10.3, 1], [10, 1], [10, 0.8999999999999999]]]}, "
                          "\"properties\": {\"lat\": 0.95, \"lon\": 10.15, \"passes\": 2, ",
                          0),
            0u)
      << geojson;
  EXPECT_NE(geojson.find("[[[10.3, 0.8999999999999999], [10.5, 0.8999999999999999], [10.5, 1], "
                         "[10.3, 1], [10.3, 0.8999999999999999]]]}, \"properties\": {\"lat\": "
                         "0.95, \"lon\": 10.4, \"passes\": 0, "),
            std::string::npos);
  run.header = false;
  EXPECT_EQ(whole(PlanFormat::kCsv).rfind("0.95,10.15,2,", 0), 0u);
}

TEST(Quoting, JsonStringsEscapeQuotesBackslashesAndControlCharacters) {
  struct Row {
    std::string value;
    const char *json;
  };
  const Row rows[] = {
      {"", "\"\""},
      {"Cape Canaveral", "\"Cape Canaveral\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"tab\there\n", "\"tab\\u0009here\\u000a\""},
      {std::string("\x1f\x00x", 3), "\"\\u001f\\u0000x\""},
      {"\x7f caf\xc3\xa9", "\"\x7f caf\xc3\xa9\""},  // DEL and UTF-8 pass unchanged
  };
  for (const Row &row : rows) {
    EXPECT_EQ(jsonQuoted(row.value), row.json);
    std::string buffer = "x: ";
    appendJsonQuoted(&buffer, row.value);
    EXPECT_EQ(buffer, std::string("x: ") + row.json);
  }
}

TEST(PlannerCalendarUid, EveryPointSiteKindAndRadiusHasItsOwnUid) {
  struct Row {
    bool band;
    float lat, lon;
    const char *site;
    float radius;
    const char *uid;  // expected text, or nullptr just to be distinct
  };
  const Row rows[] = {
      {false, 30.5f, -80.5f, "", 780.0f, "79741-point-30.5_-80.5-780km@kova"},
      {false, 30.0f, -80.5f, "", 780.0f, "79741-point-30_-80.5-780km@kova"},
      {true, 30.5f, -80.5f, "", 780.0f, "79741-band-30.5_-80.5-780km@kova"},
      {false, 30.5f, -80.5f, "", 400.0f, "79741-point-30.5_-80.5-400km@kova"},
      {false, 30.5f, -80.5f, "Cape A", 780.0f, "79741-point-site-Cape%20A-30.5_-80.5-780km@kova"},
      {false, 30.5f, -80.5f, "Cape_A", 780.0f, nullptr},
      {false, 30.5f, -80.5f, "Cape-A", 780.0f, "79741-point-site-Cape%2DA-30.5_-80.5-780km@kova"},
      // '-' is encoded: site "a" at (-30.5, 80.5) and site "a-" at (30.5, 80.5) would
      // otherwise both be "site-a--30.5_80.5".
      {false, -30.5f, 80.5f, "a", 780.0f, "79741-point-site-a--30.5_80.5-780km@kova"},
      {false, 30.5f, 80.5f, "a-", 780.0f, "79741-point-site-a%2D-30.5_80.5-780km@kova"},
      {false, 30.5f, -80.5f, "Cape%20A", 780.0f, nullptr},
      {false, 30.5f, -80.5f, "Café", 780.0f, "79741-point-site-Caf%C3%A9-30.5_-80.5-780km@kova"},
      // A site whose name imitates a point's place and radius.
      {false, 30.5f, -80.5f, "30.5_-80.5-780km", 780.0f, nullptr},
      {false, 30.0f, -80.5f, "Cape A", 780.0f, nullptr},
  };
  std::set<std::string> seen;
  for (const Row &row : rows) {
    const std::string uid = icsEventUid(79741, row.band, row.lat, row.lon, row.site, row.radius);
    SCOPED_TRACE(uid);
    if (row.uid != nullptr) {
      EXPECT_EQ(uid, row.uid);
    }
    EXPECT_TRUE(seen.insert(uid).second) << "shared UID";
    EXPECT_EQ(uid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                    "0123456789.-_~%@"),
              std::string::npos);
  }
  // One place, however its longitude is written; another orbit, another UID.
  EXPECT_EQ(icsEventUid(79741, false, 30.5f, 279.5f, "", 780.0f),
            "79741-point-30.5_-80.5-780km@kova");
  EXPECT_EQ(icsEventUid(79741, false, 10.0f, -180.0f, "", 20.0f),
            icsEventUid(79741, false, 10.0f, 180.0f, "", 20.0f));
  EXPECT_NE(icsEventUid(79742, false, 30.5f, -80.5f, "", 780.0f),
            icsEventUid(79741, false, 30.5f, -80.5f, "", 780.0f));
}

TEST(Kml, CellColourFollowsTheScaleAndNoValueIsGrey) {
  const std::string low = kmlCellPlacemark({10.5, 20.5, 2.0}, 1.0, MapFigure::kPasses, 2.0, 8.0);
  EXPECT_NE(low.find("<color>b3540144</color>"), std::string::npos) << low;
  EXPECT_NE(low.find("20.000000,10.000000,0 21.000000,10.000000,0 21.000000,11.000000,0"),
            std::string::npos);
  const std::string high = kmlCellPlacemark({10.5, 20.5, 8.0}, 1.0, MapFigure::kPasses, 2.0, 8.0);
  EXPECT_NE(high.find("<color>b325e7fd</color>"), std::string::npos) << high;
  const std::string none =
      kmlCellPlacemark({10.5, 20.5, NAN}, 1.0, MapFigure::kDayPasses, 2.0, 8.0);
  EXPECT_NE(none.find("<color>b3c8c8c8</color>"), std::string::npos);
  EXPECT_NE(none.find("passes in daylight no value"), std::string::npos);
}

TEST(RegionMaps, FigureValuesAndClippedCellsAsTheGridHasThem) {
  RevisitFigures two;
  two.passes = 2;
  two.dayPasses = 1;
  two.hasGaps = true;
  two.maxGapH = 30.25;
  two.meanGapH = 30.25;
  RevisitFigures none;  // a cell never seen: 0 passes, no gaps
  const struct {
    MapFigure figure;
    double withTwo;
    double withNone;  // NaN: no value
  } rows[] = {{MapFigure::kPasses, 2, 0},
              {MapFigure::kDayPasses, 1, 0},
              {MapFigure::kMaxGapH, 30.25, NAN},
              {MapFigure::kMeanGapH, 30.25, NAN}};
  for (const auto &row : rows) {
    SCOPED_TRACE(kova::mapFigureName(row.figure));
    const double a = kova::heatFigureValue(two, row.figure);
    const double b = kova::heatFigureValue(none, row.figure);
    EXPECT_TRUE(std::isnan(row.withTwo) ? std::isnan(a) : a == row.withTwo) << a;
    EXPECT_TRUE(std::isnan(row.withNone) ? std::isnan(b) : b == row.withNone) << b;
  }

  // 10 x 2.5 degrees in 1-degree cells across 180: the last row is half a cell.
  RegionGrid grid;
  std::string error;
  ASSERT_TRUE(kova::makeRegionGrid({10, 178, 12.5, 180.5 + 0.5}, 1, &grid, &error)) << error;
  ASSERT_EQ(grid.rows, 3);
  ASSERT_EQ(grid.columns, 3);
  const std::vector<HeatCell> cells = regionHeatCells(grid, 0, std::vector<double>(9, 1.0));
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[8].south, 12.0);
  EXPECT_EQ(cells[8].north, 12.5);
  EXPECT_EQ(cells[8].west, 180.0);
  EXPECT_EQ(cells[8].east, 181.0);
  EXPECT_EQ(cells[8].lat, 12.25);
  EXPECT_EQ(cells[3].north, cells[6].south);  // neighbours share their edge

  // Drawn from their edges: the clipped row is half as tall and does not cover the one
  // below; in KML the corners are folded into -180 .. 180.
  HeatMapInput in;
  in.south = grid.south;
  in.west = grid.west;
  in.north = grid.north;
  in.east = grid.east;
  in.cellDeg = 1;
  in.cells = cells;
  const std::string svg = svgHeatMap(in);
  const std::regex rect(
      "<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([-0-9.]+)\" "
      "height=\"([-0-9.]+)\" fill=\"#[0-9a-f]{6}\" data-lat");
  std::vector<double> tops, heights;
  for (auto m = std::sregex_iterator(svg.begin(), svg.end(), rect); m != std::sregex_iterator();
       ++m) {
    tops.push_back(std::stod((*m)[2]));
    heights.push_back(std::stod((*m)[4]));
  }
  ASSERT_EQ(tops.size(), 9u);
  EXPECT_NEAR(heights[8], heights[0] / 2 + 0.025, 0.02);
  EXPECT_NEAR(tops[8] + heights[8] - 0.05, tops[5], 0.02);
  const std::string kml = kmlRegionDocument("r", cells, 1, MapFigure::kPasses);
  EXPECT_NE(kml.find("<coordinates>180.000000,12.000000,0 -179.000000,12.000000,0 "
                     "-179.000000,12.500000,0 180.000000,12.500000,0"),
            std::string::npos)
      << kml;
}

// ---- GeoJSON passes ------------------------------------------------------------------------

const SwathModel kModel{34.968f, 111.2f, 0.003353f, 5478.8f, -0.431f, 0.004178f};

// The maximum-latitude longitude (every quarter degree) of the orbit whose ascending track
// comes nearest the point: a pass over it, for the fixtures below.
float lonMaxLatOver(double lat, double lon) {
  float best = 0.0f;
  double bestKm = 1e9;
  for (int q = -720; q < 720; ++q) {
    const float l = static_cast<float>(q) / 4.0f;
    const TrackOffset t = trackOffset(kModel, l, true, lat, lon);
    if (t.found && std::fabs(t.offsetKm) < bestKm) {
      bestKm = std::fabs(t.offsetKm);
      best = l;
    }
  }
  return best;
}

// Every [lon, lat] position of a GeoJSON text.
std::vector<std::pair<double, double>> positions(const std::string &geojson) {
  static const std::regex position(R"(\[(-?[0-9][0-9.e+-]*), (-?[0-9][0-9.e+-]*)\])");
  std::vector<std::pair<double, double>> out;
  for (auto m = std::sregex_iterator(geojson.begin(), geojson.end(), position);
       m != std::sregex_iterator(); ++m) {
    out.emplace_back(std::stod((*m)[1]), std::stod((*m)[2]));
  }
  return out;
}

// The "type" members of a GeoJSON text, in order.
std::vector<std::string> types(const std::string &geojson) {
  static const std::regex type(R"re("type": "(\w+)")re");
  std::vector<std::string> out;
  for (auto m = std::sregex_iterator(geojson.begin(), geojson.end(), type);
       m != std::sregex_iterator(); ++m) {
    out.push_back((*m)[1]);
  }
  return out;
}

TEST(GeojsonPasses, TrackAndSwathAreSplitWherePassCrosses180) {
  const struct {
    const char *what;
    double lat, lon;  // the point the pass goes over
    bool across;      // its segment crosses 180 degrees
  } rows[] = {
      {"far from 180", 30.5, -80.5, false},
      {"east of 180", -10, 179.9, true},
      {"west of 180", 10, -179.8, true},
      {"west of 180 given unwrapped", 10, 180.2, true},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    PassRecord pass = makePass(79741, kova::Segment::kAscending, 595476140.5570618,
                               "2011-11-15T02:02:14Z", "20:40:14");
    pass.pass.rangeKm = 400;
    pass.pass.lonMaxLat = lonMaxLatOver(row.lat, row.lon);
    const std::string feature = passGeojsonFeature(pass, kModel, row.lat, row.lon, false);
    const std::vector<std::string> expected =
        row.across
            ? std::vector<std::string>{"Feature", "GeometryCollection", "MultiLineString",
                                       "MultiPolygon"}
            : std::vector<std::string>{"Feature", "GeometryCollection", "LineString", "Polygon"};
    EXPECT_EQ(types(feature), expected) << feature;
    const auto all = positions(feature);
    ASSERT_GT(all.size(), 100u);  // 81 track samples and the swath's two edges
    bool east = false, west = false;
    for (const auto &[lon, lat] : all) {
      EXPECT_GE(lon, -180.0);
      EXPECT_LE(lon, 180.0);
      EXPECT_LE(std::fabs(lat), 90.0);
      east = east || lon == 180.0;
      west = west || lon == -180.0;
    }
    // A crossing is cut exactly on the line, both sides sharing the cut.
    EXPECT_EQ(east && west, row.across);
  }
}

TEST(GeojsonPasses, PropertiesAreTheCsvColumnsTyped) {
  EXPECT_EQ(geojsonReal("595476140"), "595476140.0");
  EXPECT_EQ(geojsonReal("-49.0666"), "-49.0666");
  EXPECT_EQ(geojsonReal("1e+20"), "1e+20");
  EXPECT_EQ(geojsonReal(""), "null");
  EXPECT_EQ(geojsonReal("nan"), "null");
  EXPECT_EQ(geojsonReal("-inf"), "null");

  PassRecord a = twoPasses().passes[0];  // within 20 km: no direction
  a.pass.crossingTai = 595476140.0;      // a whole second: still a real
  a.sunElevationDeg = std::nan("");      // not computed
  a.localTime = "2011-11-14T21:02:14-05:00";
  const std::string site = "Lima, \"Peru\"";
  const std::string feature = passGeojsonFeature(a, kModel, 30.5, -80.5, true, &site);
  EXPECT_NE(feature.find("\"properties\": {\"site\": \"Lima, \\\"Peru\\\"\", \"orbit\": 79741, "
                         "\"range_km\": 20, \"segment\": \"ascending\", \"direction\": null, "
                         "\"crossing_utc\": \"2011-11-15T02:02:14Z\", \"crossing_tai\": "
                         "595476140.0, \"lmst\": \"20:40:14\", \"lon_max_lat\": -49.0666, "
                         "\"local_time\": \"2011-11-14T21:02:14-05:00\", \"sun_elevation_deg\": "
                         "null}}"),
            std::string::npos)
      << feature;
  PassRecord b = twoPasses().passes[1];
  b.sunElevationDeg = 12.0;
  const std::string plain = passGeojsonFeature(b, kModel, 30.5, -80.5, false);
  EXPECT_NE(plain.find("\"properties\": {\"orbit\": 79744, \"range_km\": 300, \"segment\": "
                       "\"descending\", \"direction\": \"SW\", \"crossing_utc\": "
                       "\"2011-11-15T06:55:38Z\", \"crossing_tai\": 595493744.7241608, \"lmst\": "
                       "\"01:33:38\", \"lon_max_lat\": -119.855, \"sun_elevation_deg\": 12.0}}"),
            std::string::npos)
      << plain;
}

TEST(GeojsonPasses, SitesRunIsOneCollectionOfEverySitesPasses) {
  PlanRequest request;
  request.start = date::year(2011) / 11 / 15;
  request.stop = date::year(2011) / 11 / 17;
  request.format = PlanFormat::kGeojson;
  request.radius = 300.0f;
  request.sites = std::vector<Site>{namedSite("none"), namedSite("two"), namedSite("again")};
  PlanWriter writer(request, kModel, "");
  std::string out = writer.head();
  for (std::int64_t i = 0; i < 3; ++i) {
    PlanPoint p = i == 0 ? noPasses() : twoPasses();
    p.index = i;
    out += writer.point(p);
  }
  out += writer.tail();
  // A site without passes writes nothing, and no separator: the first feature follows the
  // bracket, the others a comma.
  EXPECT_EQ(out.rfind("{\n  \"type\": \"FeatureCollection\",\n  \"search\": \"sites\",\n  "
                      "\"start\": \"2011-11-15\",\n  \"stop\": \"2011-11-17\",\n  \"radius_km\": "
                      "300,\n  \"conditions\": {},\n  \"features\": [\n    {\"type\": \"Feature\"",
                      0),
            0u)
      << out;
  EXPECT_EQ(out.find("[,"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 9), "}}\n  ]\n}\n");
  const std::vector<std::string> all = types(out);
  EXPECT_EQ(std::count(all.begin(), all.end(), "Feature"), 4);
  std::vector<std::string> names;
  static const std::regex site(R"re("site": "(\w+)")re");
  for (auto m = std::sregex_iterator(out.begin(), out.end(), site); m != std::sregex_iterator();
       ++m) {
    names.push_back((*m)[1]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"two", "two", "again", "again"}));
}

TEST(RegionWriters, GeojsonCellsAcross180AreSplitWithinIt) {
  RegionRun run;
  run.start = date::year(2011) / 11 / 15;
  run.stop = date::year(2011) / 11 / 17;
  run.radius = 300.0f;
  run.format = PlanFormat::kGeojson;
  std::string error;
  ASSERT_TRUE(kova::makeRegionGrid({0, 178, 1, 182}, 1.5, &run.grid, &error)) << error;
  ASSERT_EQ(run.grid.cells(), 3);
  const RevisitFigures none;
  const struct {
    std::int64_t cell;
    const char *geometry;
  } rows[] = {
      {0,
       "{\"type\": \"Polygon\", \"coordinates\": [[[178, 0], [179.5, 0], [179.5, 1], [178, 1], "
       "[178, 0]]]}"},
      {1,
       "{\"type\": \"MultiPolygon\", \"coordinates\": [[[[179.5, 0], [180, 0], [180, 1], "
       "[179.5, 1], [179.5, 0]]], [[[-180, 0], [-179, 0], [-179, 1], [-180, 1], [-180, "
       "0]]]]}"},
      {2,
       "{\"type\": \"Polygon\", \"coordinates\": [[[-179, 0], [-178, 0], [-178, 1], [-179, 1], "
       "[-179, 0]]]}"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.cell);
    const std::string chunk =
        cellOutputChunk(run, kova::gridCell(run.grid, row.cell), none, row.cell == 0);
    EXPECT_NE(chunk.find("\"geometry\": " + std::string(row.geometry) + ", \"properties\""),
              std::string::npos)
        << chunk;
  }
  // The centre is the csv's, and every real keeps its point for GIS readers' types.
  EXPECT_NE(cellOutputChunk(run, kova::gridCell(run.grid, 1), none, false)
                .find("\"properties\": {\"lat\": 0.5, \"lon\": 180.25, \"passes\": 0, "),
            std::string::npos);
  EXPECT_NE(cellOutputChunk(run, kova::gridCell(run.grid, 0), none, true)
                .find("\"response_mean_h\": 0.0, \"response_max_h\": 0.0}"),
            std::string::npos);
}

}  // namespace
