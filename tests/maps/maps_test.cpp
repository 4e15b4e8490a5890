// Unit tests of the maps' parts: the land file reader, the land layer's clipping (across the
// antimeridian and round the poles, on constructed rings and the shipped outlines), label
// placement, the scale bar, the colour scale and the heat map and KML renderers on
// constructed data.
// The ground-track model of the maps against the search's own findings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "formats.h"
#include "map_text.h"
#include "maps.h"
#include "plan.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

#ifndef KOVA_DATA_BUILD_DIR
#error "KOVA_DATA_BUILD_DIR names the build's data directory"
#endif

namespace {

namespace fs = std::filesystem;

std::string writeTemp(const std::string &name, const std::string &text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(LandRings, ReadsTheFormatAndRejectsEveryFaultWithItsLine) {
  struct Row {
    const char *what;
    const char *text;
    const char *error;  // nullptr: reads
  };
  const Row rows[] = {
      {"two rings",
       "kova-land-rings 1\n# c\nscale 100\nring 3\n0 0\n100 0\n0 100\n"
       "ring 3\n-18000 -9000\n18100 -9000\n0 8000\n",
       nullptr},
      {"wrong header", "kova-land 2\nscale 100\n", "line 1: expected \"kova-land-rings 1\""},
      {"empty", "", "line 1: the file is empty"},
      {"ring before scale", "kova-land-rings 1\nring 3\n", "line 2: a ring before"},
      {"scale zero", "kova-land-rings 1\nscale 0\n", "line 2: expected one \"scale S\""},
      {"ring of two", "kova-land-rings 1\nscale 1\nring 2\n", "line 3: expected \"ring N\""},
      {"truncated", "kova-land-rings 1\nscale 1\nring 3\n0 0\n1 1\n",
       "line 5: the file ends inside a ring"},
      {"point not numbers", "kova-land-rings 1\nscale 1\nring 3\n0 0\n1 x\n2 2\n",
       "line 5: expected a point"},
      {"latitude beyond the pole", "kova-land-rings 1\nscale 10\nring 3\n0 0\n0 901\n1 1\n",
       "line 5: point outside"},
      {"junk line", "kova-land-rings 1\nscale 1\nwhat\n", "line 3: expected \"ring N\""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const std::string path = writeTemp("land.rings", row.text);
    LandRings rings;
    std::string error;
    const bool ok = readLandRings(path, &rings, &error);
    if (row.error == nullptr) {
      ASSERT_TRUE(ok) << error;
      ASSERT_EQ(rings.size(), 2u);
      EXPECT_EQ(rings[0].points.size(), 3u);
      EXPECT_DOUBLE_EQ(rings[1].minLon, -180.0);
      EXPECT_DOUBLE_EQ(rings[1].maxLon, 181.0);
      EXPECT_DOUBLE_EQ(rings[1].minLat, -90.0);
      EXPECT_DOUBLE_EQ(rings[1].maxLat, 80.0);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(row.error), std::string::npos) << error;
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
  }
  std::string error;
  LandRings rings;
  EXPECT_FALSE(readLandRings("/nonexistent/land.rings", &rings, &error));
  EXPECT_NE(error.find("cannot read '/nonexistent/land.rings'"), std::string::npos);
}

// The subpaths of a land layer's path, px, and their total (absolute) area.
std::vector<std::vector<std::pair<double, double>>> subpaths(const std::string &svg) {
  std::vector<std::vector<std::pair<double, double>>> out;
  const std::size_t d = svg.find(" d=\"");
  if (d == std::string::npos) return out;
  std::istringstream in(svg.substr(d + 4, svg.find('"', d + 4) - d - 4));
  char c;
  while (in >> c) {
    if (c == 'M') out.emplace_back();
    if (c == 'Z') continue;
    double x, y;
    char comma;
    in >> x >> comma >> y;
    out.back().push_back({x, y});
  }
  return out;
}

double area(const std::vector<std::vector<std::pair<double, double>>> &paths) {
  double total = 0.0;
  for (const auto &p : paths) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto &u = p[i];
      const auto &v = p[(i + 1) % p.size()];
      a += u.first * v.second - v.first * u.second;
    }
    total += std::fabs(a) / 2.0;
  }
  return total;
}

LandRing ring(std::vector<GeoPoint> points) {
  LandRing r{1e9, -1e9, 1e9, -1e9, points};
  for (const GeoPoint &p : points) {
    r.minLon = std::min(r.minLon, p.lon);
    r.maxLon = std::max(r.maxLon, p.lon);
    r.minLat = std::min(r.minLat, p.lat);
    r.maxLat = std::max(r.maxLat, p.lat);
  }
  return r;
}

// A 200 x 200 px frame of 20 x 20 degrees centred at (lat0, lon0).
MapFrame frameAt(double lat0, double lon0) {
  return MapFrame{10.0, 20.0, 200.0, 200.0, lon0, lat0, 10.0, 10.0};
}

TEST(LandLayer, ClipsRingsToTheFrameAcrossTheAntimeridianAndRoundThePoles) {
  MapLand land;
  land.hasFine = true;
  land.fine = {
      // A square 10 x 10 degrees across the antimeridian (continuous longitudes, 175 .. 185).
      ring({{-5, 175}, {-5, 185}, {5, 185}, {5, 175}}),
      // A ring round the south pole: 360 degrees along -80, closed along -90.
      ring({{-80, -180}, {-80, -90}, {-80, 0}, {-80, 90}, {-80, 180}, {-90, 180}, {-90, -180}}),
  };
  struct Row {
    const char *what;
    double lat0, lon0;
    double area;  // px^2 of land in the frame
  };
  const Row rows[] = {
      {"the square, centred", 0.0, 180.0, 100.0 * 100.0},
      {"the square, from the west of the antimeridian", 0.0, -175.0, 100.0 * 100.0},
      {"the square's eastern half in the frame's west", 0.0, -170.0, 50.0 * 100.0},
      {"the square from the east, 360 degrees on", 0.0, 535.0, 100.0 * 100.0},
      {"the polar cap, from its edge to the pole", -80.0, 10.0, 200.0 * 100.0},
      {"the polar cap, the frame beyond the pole", -90.0, -170.0, 200.0 * 100.0},
      {"open ocean", 40.0, 0.0, 0.0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    const MapFrame f = frameAt(row.lat0, row.lon0);
    const std::string svg = svgLandLayer(land, f, true, "frame");
    EXPECT_NE(svg.find("<g id=\"land\" class=\"land\" data-resolution=\"50m\" "
                       "clip-path=\"url(#frame)\">"),
              std::string::npos);
    const auto paths = subpaths(svg);
    EXPECT_NEAR(area(paths), row.area, 0.5 * 200.0);  // coordinates to 0.1 px
    for (const auto &p : paths) {
      for (const auto &q : p) {
        EXPECT_GE(q.first, f.left - 0.05);
        EXPECT_LE(q.first, f.left + f.width + 0.05);
        EXPECT_GE(q.second, f.top - 0.05);
        EXPECT_LE(q.second, f.top + f.height + 0.05);
      }
    }
  }
  EXPECT_EQ(svgLandLayer(MapLand{}, frameAt(0, 0), true, "frame"), "");
}

TEST(LandLayer, ShippedOutlinesFillThePoleAndMeetAcrossTheAntimeridian) {
  std::string notice;
  const MapLand land = loadMapLand({KOVA_DATA_BUILD_DIR}, &notice);
  ASSERT_TRUE(land.hasCoarse && land.hasFine) << notice;
  EXPECT_EQ(notice, "");
  // Round the south pole: all land up to the pole, nothing beyond it.
  for (const auto &row : {std::pair<double, double>{-86.0, 1.0}, {-90.0, 0.5}}) {
    const MapFrame pole{0.0, 0.0, 200.0, 200.0, 0.0, row.first, 200.0 / 8.0, 200.0 / 8.0};
    EXPECT_NEAR(area(subpaths(svgLandLayer(land, pole, true, "f"))), row.second * 200.0 * 200.0,
                200.0)
        << row.first;
  }
  // Chukotka and Alaska across the Bering Strait, at 66 N, 180: land on both sides.
  const MapFrame bering{0.0, 0.0, 400.0, 200.0, 180.0, 66.0, 10.0, 20.0};
  const auto paths = subpaths(svgLandLayer(land, bering, true, "f"));
  bool west = false, east = false;
  for (const auto &p : paths) {
    for (const auto &q : p) {
      if (q.first < 150.0) west = true;
      if (q.first > 250.0) east = true;
    }
  }
  EXPECT_TRUE(west && east);
  EXPECT_GT(area(paths), 0.2 * 400.0 * 200.0);
  // The north-east Pacific: no land.
  EXPECT_NEAR(area(subpaths(svgLandLayer(land, frameAt(30.0, -140.0), true, "f"))), 0.0, 1e-9);
  // The resolution follows the extent.
  const MapFrame world{0.0, 0.0, 720.0, 360.0, 0.0, 0.0, 2.0, 2.0};
  EXPECT_NE(svgLandLayer(land, world, false, "f").find("data-resolution=\"110m\""),
            std::string::npos);
  EXPECT_NE(svgLandLayer(land, frameAt(30, -80), false, "f").find("data-resolution=\"50m\""),
            std::string::npos);
  // A missing file: a notice naming it, and the other resolution still loaded.
  const MapLand half = loadMapLand({"/nonexistent", KOVA_DATA_BUILD_DIR "/none"}, &notice);
  EXPECT_FALSE(half.hasCoarse || half.hasFine);
  EXPECT_EQ(notice,
            "land outlines: land-110m.rings not found; land-50m.rings not found; "
            "maps are drawn without land");
}

TEST(PlaceLabels, TakesTheFirstCandidateClearOfBoundsObstaclesAndEarlierLabels) {
  const LabelBox bounds{0, 0, 100, 100};
  const std::vector<LabelBox> obstacles = {{40, 40, 20, 20}};
  const std::vector<std::vector<LabelBox>> candidates = {
      {{0, 0, 30, 10}},                                      // 0: fits
      {{10, 5, 30, 10}, {10, 10, 30, 10}},                   // overlaps label 0, then touches it
      {{45, 45, 5, 5}, {95, 95, 10, 10}, {70, 70, 10, 10}},  // obstacle, out of bounds, fits
      {{0, 0, 30, 10}, {41, 41, 2, 2}},                      // nothing fits
  };
  EXPECT_EQ(placeLabels(candidates, obstacles, bounds), (std::vector<int>{0, 1, 2, -1}));
}

TEST(MapFurniture, ScaleBarAndColours) {
  struct Row {
    double pxPerKm, maxWidth;
    const char *km;
  };
  for (const Row &row : {Row{0.5, 180, "200"}, Row{0.05, 180, "2000"}, Row{1.0, 180, "100"},
                         Row{2.0, 180, "50"}, Row{0.2, 180, "500"}}) {
    EXPECT_NE(svgScaleBar(0, 0, row.pxPerKm, row.maxWidth)
                  .find(std::string("data-km=\"") + row.km + "\""),
              std::string::npos)
        << row.pxPerKm;
  }
  EXPECT_EQ(svgScaleBar(0, 0, 0.0, 100), "");
  EXPECT_EQ(viridisColour(0.0), "#440154");
  EXPECT_EQ(viridisColour(1.0), "#fde725");
  EXPECT_EQ(viridisColour(0.5), "#21918c");
  EXPECT_EQ(viridisColour(-3.0), "#440154");
  EXPECT_EQ(viridisColour(NAN), "#440154");
}

TEST(HeatMap, CellsLegendAndTheRegionsThatAreNone) {
  HeatMapInput in;
  in.south = 20;
  in.west = -90;
  in.north = 30;
  in.east = -70;
  in.cellDeg = 5;
  in.figure = MapFigure::kMaxGapH;
  in.cells = {{22.5, -87.5, 3.0}, {22.5, -82.5, NAN}, {27.5, -77.5, 11.0}};
  const std::string svg = svgHeatMap(in);
  EXPECT_NE(svg.find("data-figure=\"max_gap_h\" data-min=\"3\" data-max=\"11\""),
            std::string::npos);
  EXPECT_NE(svg.find("fill=\"#440154\" data-lat=\"22.5\" data-lon=\"-87.5\" data-value=\"3\""),
            std::string::npos);
  EXPECT_NE(svg.find("fill=\"url(#novalue)\" data-lat=\"22.5\" data-lon=\"-82.5\" "
                     "data-value=\"\""),
            std::string::npos);
  EXPECT_NE(svg.find("longest gap between passes (h)"), std::string::npos);
  EXPECT_EQ(svg.find("id=\"land\""), std::string::npos);  // no land given
  for (const HeatMapInput &bad :
       {HeatMapInput{30, 0, 20, 10, 1, {}, MapFigure::kPasses, "", nullptr},
        HeatMapInput{0, 0, 10, 10, 0, {}, MapFigure::kPasses, "", nullptr}}) {
    const std::string none = svgHeatMap(bad);
    EXPECT_NE(none.find("Not a region"), std::string::npos);
    EXPECT_EQ(none.find("data-lat"), std::string::npos);
  }
}

// Whether `xml` holds a character XML 1.0 forbids: a control character but tab, line feed
// and carriage return, or U+FFFE / U+FFFF.
bool holdsForbiddenXml(const std::string &xml) {
  for (std::size_t k = 0; k < xml.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(xml[k]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    if (c == 0xEF && xml.compare(k + 1, 1, "\xBF") == 0 &&
        (xml.compare(k + 2, 1, "\xBE") == 0 || xml.compare(k + 2, 1, "\xBF") == 0)) {
      return true;
    }
  }
  return false;
}

// The maps and the KML share the GIS library's escaper (its table is in tests/gis): a
// caller's text reaches every XML writer without a character XML 1.0 forbids.
TEST(XmlText, WritersOfCallersTextsUseTheOneEscaper) {
  // Through the writers that carry a caller's text: a KML document's name, a heat map's title.
  const std::string hostile = std::string("site\x01\x1b\x7f\xEF\xBF\xBF<&>\0", 14);
  EXPECT_FALSE(holdsForbiddenXml(kmlDocumentStart(hostile)));
  HeatMapInput in;
  in.south = 20;
  in.west = -90;
  in.north = 30;
  in.east = -70;
  in.cellDeg = 5;
  in.figure = MapFigure::kPasses;
  in.title = hostile;
  in.cells = {{22.5, -87.5, 3.0}};
  const std::string svg = svgHeatMap(in);
  EXPECT_FALSE(holdsForbiddenXml(svg));
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  EXPECT_NE(svg.find("site" + r + r + r + r + "&lt;&amp;&gt;" + r), std::string::npos);
}

// The map's ground track against the search: for every pass of real runs on the shipped
// data, the point lies at a distance from the model's track within the reported 20 km step
// (more than range - 20, at most range), on the side the direction word gives.
TEST(PlannerGroundTrack, EveryReportedPointLiesWithinItsRangeStepOfTheModelTrack) {
  struct Row {
    const char *what;
    date::year_month_day start, stop;
    float lat, lon, radius;
  };
  const Row rows[] = {
      {"usage example", date::year(2011) / 11 / 15, date::year(2011) / 11 / 30, 30.5f, -80.5f,
       780.0f},
      {"southern point beyond the table", date::year(2011) / 12 / 15, date::year(2012) / 1 / 10,
       -20.0f, 100.0f, 200.0f},
      {"equator near the antimeridian", date::year(2011) / 11 / 15, date::year(2011) / 11 / 20,
       0.0f, 179.5f, 800.0f},
      {"far south, fixed directions", date::year(2011) / 11 / 15, date::year(2011) / 11 / 25,
       -35.2f, 10.0f, 400.0f},
  };
  const auto search = kova::Search::open({KOVA_DATA_BUILD_DIR, ""});
  ASSERT_TRUE(search->loadProblems().empty());
  const SwathModel model = search->model();
  constexpr double kSlackKm = 0.5;  // the search's limits are single precision, +-0.0001 deg
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    kova::PlanRequest request;
    request.start = row.start;
    request.stop = row.stop;
    request.latitude = row.lat;
    request.longitude = row.lon;
    request.radius = row.radius;
    const kova::PlanResult result = kova::runPlan(*search, request, kova::RunControl{});
    ASSERT_TRUE(result.ok()) << result.failureText;
    ASSERT_GT(result.points.front().passes.size(), 3u);
    for (const PassRecord &pass : result.points.front().passes) {
      const kova::Pass &r = pass.pass;
      SCOPED_TRACE("orbit " + std::to_string(r.orbit));
      const TrackOffset offset =
          trackOffset(model, r.lonMaxLat, pass.ascending, row.lat, static_cast<double>(row.lon));
      ASSERT_TRUE(offset.found);
      const double distance = std::fabs(offset.offsetKm);
      EXPECT_LE(distance, r.rangeKm + kSlackKm);
      EXPECT_GT(distance, r.rangeKm - 20.0 - kSlackKm);
      // Offsets are positive toward the orbit's pole: the track lies south of such a point
      // (to the SE ascending, the SW descending), north of the others (NW, NE).
      if (!pass.direction.empty() && std::fabs(row.lat) <= 35.0f) {
        const bool trackToTheSouth = pass.direction[0] == 'S';
        EXPECT_EQ(offset.offsetKm > 0.0, trackToTheSouth) << pass.direction;
      }
    }
  }
}

// The drawn edges are the swath's: at the foot of the perpendicular from the point, the
// point lies between the two edges drawn at its range, and outside those drawn one step in.
TEST(PlannerGroundTrack, DrawnEdgesAtTheReportedRangeEncloseThePoint) {
  SwathModel model{34.968f, 111.2f, 0.003353f, 5478.8f, -0.431f, 0.004178f};
  struct Row {
    float lonMaxLat;
    bool ascending;
    double lat, lon;
  };
  const Row rows[] = {{-72.6627f, true, 30.5, -80.5},
                      {-96.2589f, false, 30.5, -80.5},
                      {-113.7973f, false, 30.5, -80.5},
                      {-49.0666f, true, 30.5, -80.5}};
  for (const Row &row : rows) {
    const TrackOffset foot = trackOffset(model, row.lonMaxLat, row.ascending, row.lat, row.lon);
    ASSERT_TRUE(foot.found);
    const double d = std::fabs(foot.offsetKm);
    for (double width : {d + 1.0, d - 1.0}) {
      if (width <= 0.0) continue;
      const std::vector<TrackSample> at =
          groundTrack(model, row.lonMaxLat, width, foot.u, foot.u, 1.0);
      ASSERT_EQ(at.size(), 2u);  // both ends of the one-point span
      // The edge points and the point share the perpendicular: compare latitudes along it
      // when the track runs mostly east-west (|u| small enough here).
      const double north = at[0].north.lat;
      const double south = at[0].south.lat;
      const bool inside = row.lat < north && row.lat > south;
      EXPECT_EQ(inside, width > d) << "width " << width << " north " << north << " south " << south;
    }
  }
}

}  // namespace

// Past kKmlManyPasses the passes go into a Folder per year, each a track alone: no swath
// polygon, the short typed record; up to it they are the full placemarks, loose (none has a
// description: the typed record is what a balloon shows).
TEST(KmlPasses, ManyPassesAreTracksAloneInAFolderPerYear) {
  const kova::SwathModel model{34.968f, 111.2f, 0.003353f, 5478.8f, -0.431f, 0.004178f};
  const auto passes = [](std::size_t count) {
    std::vector<kova::MapPass> list(count);
    for (std::size_t k = 0; k < count; ++k) {
      list[k].orbit = static_cast<int>(1000 + k);
      list[k].rangeKm = 400;
      list[k].ascending = k % 2 == 0;
      list[k].crossingUtc = (k < 700 ? "2010" : "2011") + std::string("-05-01T10:00:00Z");
      list[k].lonMaxLat = static_cast<float>(k % 360) - 180.0f;
    }
    return list;
  };
  const auto count = [](const std::string &text, const std::string &what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  const std::string few = kova::kmlPassFolders(passes(kova::kKmlManyPasses), model, 30.0, -80.0);
  EXPECT_EQ(count(few, "<Placemark>"), kova::kKmlManyPasses);
  EXPECT_EQ(count(few, "<Polygon>"), kova::kKmlManyPasses);
  EXPECT_EQ(count(few, "<Folder>"), 0u);
  EXPECT_EQ(count(few, "<SimpleData name=\"crossing_utc\">"), kova::kKmlManyPasses);
  EXPECT_EQ(count(few, "<description>"), 0u);  // the balloon shows the typed record

  const std::size_t many = kova::kKmlManyPasses + 1;
  const std::string kml = kova::kmlPassFolders(passes(many), model, 30.0, -80.0);
  EXPECT_EQ(count(kml, "<Placemark>"), many);
  EXPECT_EQ(count(kml, "<ExtendedData><SchemaData schemaUrl=\"#pass\">"), many);
  // The short record: what the name and TimeStamp do not say, typed.
  EXPECT_EQ(count(kml, "<SimpleData name=\"range_km\">400</SimpleData>"), many);
  EXPECT_EQ(count(kml, "<SimpleData name=\"crossing_utc\">"), 0u);
  EXPECT_EQ(count(kml, "<LineString>"), many);
  EXPECT_EQ(count(kml, "<Polygon>"), 0u);
  EXPECT_EQ(count(kml, "<description>"), 0u);
  EXPECT_EQ(count(kml, "<Folder>"), 2u);
  EXPECT_NE(kml.find("<Folder>\n<name>2010 (700 passes)</name>"), std::string::npos);
  EXPECT_NE(kml.find("<name>2011 (" + std::to_string(many - 700) + " passes)</name>"),
            std::string::npos);
  // Each pass costs a fraction of its full placemark.
  EXPECT_LT(kml.size() * 4, few.size() * many / kova::kKmlManyPasses);
}
