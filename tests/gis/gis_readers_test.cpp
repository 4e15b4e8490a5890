// Every file kova_gis writes, read by a reader that is not ours: the GeoTIFF of each kind of
// region by gdalinfo and rasterio, its NetCDF by ncdump, xarray and netCDF4 (both against the
// grid they were made from, one of them a recorded region csv), the PNG of a map by a PNG
// decoder of the test's own, split GeoJSON geometries by ogrinfo, and typed KML fields by
// ogrinfo; then the writers' refusals, failed writes, and the same bytes from many threads.
// A reader that is missing skips its test, saying which.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kova_gis.h"
#include "kova_test_support.h"

namespace {

namespace fs = std::filesystem;
using kova::FigureGrid;
using kova::GisCode;
using kovatest::ProgramRun;
using kovatest::readFile;
using kovatest::run;
using kovatest::scratch;
using kovatest::writeFile;

const std::string kPython = KOVA_GIS_PYTHON3;
const std::string kGdalinfo = KOVA_GIS_GDALINFO;
const std::string kOgrinfo = KOVA_GIS_OGRINFO;
const std::string kNcdump = KOVA_GIS_NCDUMP;
const std::string kReadBack = KOVA_GIS_TEST_DIR "/gis_read_back.py";
const std::string kFixtures = KOVA_GIS_TEST_DIR "/fixtures";
const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSkipped = 77;  // gis_read_back.py: a Python reader is missing

// ---- Grids ---------------------------------------------------------------------------------

struct RegionCase {
  const char *what;
  const char *file;
  double south, west, north, east, cell;
  std::int64_t rows, columns;  // counted by hand
};

const RegionCase kRegions[] = {
    {"ordinary", "ordinary", 30, -82, 32, -79, 0.5, 4, 6},
    {"the last row and column clipped", "clipped", 10, 20, 11.3, 21.7, 0.5, 3, 4},
    {"across 180 degrees", "dateline", -5, 170, 5, 190, 2.5, 4, 8},
    {"a single cell, clipped both ways", "single", 0, 0, 0.3, 0.2, 0.5, 1, 1},
    {"given west of -180", "west", 60, -200, 62, -170, 10, 1, 3},
    {"up to the pole, clipped there", "pole", 80, -10, 90, 1, 3, 4, 4},
};

// Values with something to lose: thirds (no short decimal), whole counts, and no value in
// a pattern that differs between the layers.
FigureGrid regionGrid(const RegionCase &c) {
  FigureGrid g;
  g.south = c.south, g.west = c.west, g.north = c.north, g.east = c.east, g.cellDeg = c.cell;
  g.rows = c.rows, g.columns = c.columns;
  const std::size_t cells = static_cast<std::size_t>(c.rows * c.columns);
  kova::GridLayer passes{"passes", "1", "passes over the cell", {}};
  kova::GridLayer gap{"max_gap_h", "h", "", {}};
  kova::GridLayer code{"quality", "", "", {}};
  for (std::size_t i = 0; i < cells; ++i) {
    const std::size_t row = i / static_cast<std::size_t>(c.columns);
    const std::size_t column = i % static_cast<std::size_t>(c.columns);
    passes.values.push_back(i % 4 == 3 ? kNaN : static_cast<double>(row * 10 + column));
    gap.values.push_back((row + column) % 3 == 1 ? kNaN : static_cast<double>(i) / 3.0 + 0.1);
    code.values.push_back(-static_cast<double>(i) * 1e-300);
  }
  if (cells == 1) gap.values[0] = kNaN;  // one layer without any value
  g.layers = {passes, gap, code};
  g.metadata = {{"start", "2011-11-15"},
                {"stop", "2011-11-30"},
                {"radius_km", "300"},
                {"conditions", "day passes only; \"quoted\" & <angled>, 30\xC2\xB0N"},
                {"version", "1.0.0"}};
  return g;
}

// Runs gis_read_back.py; the outcome and what it said.
struct Check {
  bool skipped = false;
  bool passed = false;
  std::string said;
};
Check readBack(const fs::path &dir, const std::vector<std::string> &args) {
  std::vector<std::string> all{kReadBack};
  all.insert(all.end(), args.begin(), args.end());
  const ProgramRun r = run(dir, kPython, all);
  return {r.exitStatus == kSkipped, r.exitStatus == 0, r.out + r.err};
}

// ---- GeoTIFF and NetCDF --------------------------------------------------------------------

#if KOVA_HAVE_GEOTIFF || KOVA_HAVE_NETCDF
std::vector<std::string> csvFields(const std::string &line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// A region run recorded by overflights (--start 2011-11-15 --stop 2011-11-16 --radius 300
// --region -10,170,10,190 --cell 5 --format csv) as a grid of its numeric figures; its cells'
// centres checked to be the grid's, in the grid's order.
FigureGrid recordedRegionGrid() {
  FigureGrid g;
  g.south = -10, g.west = 170, g.north = 10, g.east = 190, g.cellDeg = 5;
  g.rows = 4, g.columns = 4;
  const char *names[] = {"passes", "day_passes", "max_gap_h", "mean_gap_h"};
  const int columns[] = {2, 5, 8, 9};
  for (int i = 0; i < 4; ++i) {
    g.layers.push_back({names[i], i < 2 ? "1" : "h", "", {}});
  }
  std::stringstream in(readFile(kFixtures + "/region_dateline.csv"));
  std::string line;
  std::getline(in, line);  // the header
  std::size_t index = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = csvFields(line);
    EXPECT_EQ(f.size(), 11u) << line;
    if (f.size() != 11u) continue;
    const double row = static_cast<double>(index / 4), column = static_cast<double>(index % 4);
    EXPECT_EQ(std::stof(f[0]), static_cast<float>(-10 + row * 5 + 2.5)) << line;
    EXPECT_EQ(std::stof(f[1]), static_cast<float>(170 + column * 5 + 2.5)) << line;
    for (int i = 0; i < 4; ++i) {
      const std::string &v = f[static_cast<std::size_t>(columns[i])];
      g.layers[static_cast<std::size_t>(i)].values.push_back(v.empty() ? kNaN : std::stod(v));
    }
    ++index;
  }
  EXPECT_EQ(index, 16u);
  g.metadata = {{"start", "2011-11-15"}, {"stop", "2011-11-16"}, {"radius_km", "300"}};
  return g;
}

// The grid as gis_read_back.py reads it (null: no value).
std::string gridJson(const FigureGrid &g) {
  auto number = [](double v) {
    return std::isnan(v) ? std::string("null") : kova::geojsonNumber(v);
  };
  auto text = [](const std::string &s) {
    std::string out = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string json = "{\"south\": " + number(g.south) + ", \"west\": " + number(g.west) +
                     ", \"north\": " + number(g.north) + ", \"east\": " + number(g.east) +
                     ", \"cell\": " + number(g.cellDeg) + ", \"rows\": " + std::to_string(g.rows) +
                     ", \"columns\": " + std::to_string(g.columns) + ", \"layers\": [";
  for (std::size_t i = 0; i < g.layers.size(); ++i) {
    const kova::GridLayer &l = g.layers[i];
    json += std::string(i ? ", " : "") + "{\"name\": " + text(l.name) +
            ", \"units\": " + text(l.units) + ", \"long_name\": " + text(l.longName) +
            ", \"values\": [";
    for (std::size_t k = 0; k < l.values.size(); ++k) json += (k ? ", " : "") + number(l.values[k]);
    json += "]}";
  }
  json += "], \"metadata\": [";
  for (std::size_t i = 0; i < g.metadata.size(); ++i) {
    json += std::string(i ? ", " : "") + "[" + text(g.metadata[i].first) + ", " +
            text(g.metadata[i].second) + "]";
  }
  return json + "]}\n";
}

struct Written {
  const char *what;
  std::string file;
  FigureGrid grid;
};

std::vector<Written> everyGrid() {
  std::vector<Written> grids;
  for (const RegionCase &c : kRegions) grids.push_back({c.what, c.file, regionGrid(c)});
  grids.push_back({"a recorded region run across 180 degrees", "recorded", recordedRegionGrid()});
  return grids;
}

#endif

#if KOVA_HAVE_GEOTIFF
TEST(GisGeoTiff, EveryRegionReadsBackThroughGdalinfoAndRasterio) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  if (kGdalinfo.empty())
    GTEST_SKIP() << "gdalinfo (Debian gdal-bin) was not found at configure time";
  const fs::path dir = scratch("geotiff");
  std::string skipped;  // a Python reader missing: the other readers' checks still count
  for (const Written &w : everyGrid()) {
    SCOPED_TRACE(w.what);
    ASSERT_TRUE(kova::checkFigureGrid(w.grid).ok()) << kova::checkFigureGrid(w.grid).message;
    writeFile(dir / (w.file + ".json"), gridJson(w.grid));
    const kova::GisStatus status = kova::writeGeoTiff(w.grid, (dir / (w.file + ".tif")).string());
    ASSERT_TRUE(status.ok()) << status.message;
    const Check c = readBack(dir, {"geotiff", w.file + ".tif", w.file + ".json", kGdalinfo});
    EXPECT_TRUE(c.passed || c.skipped) << c.said;
    if (c.skipped) skipped = c.said;
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}
#endif

#if KOVA_HAVE_NETCDF
TEST(GisNetcdf, EveryRegionReadsBackThroughNcdumpXarrayAndNetcdf4) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  if (kNcdump.empty()) GTEST_SKIP() << "ncdump (Debian netcdf-bin) was not found at configure time";
  const fs::path dir = scratch("netcdf");
  std::string skipped;  // a Python reader missing: the other readers' checks still count
  for (const Written &w : everyGrid()) {
    SCOPED_TRACE(w.what);
    writeFile(dir / (w.file + ".json"), gridJson(w.grid));
    const kova::GisStatus status = kova::writeNetcdf(w.grid, (dir / (w.file + ".nc")).string());
    ASSERT_TRUE(status.ok()) << status.message;
    const Check c = readBack(dir, {"netcdf", w.file + ".nc", w.file + ".json", kNcdump});
    EXPECT_TRUE(c.passed || c.skipped) << c.said;
    if (c.skipped) skipped = c.said;
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}
#endif

// ---- The writers' refusals and failures ----------------------------------------------------

using GridWriter = kova::GisStatus (*)(const FigureGrid &, const std::string &);

struct WriterCase {
  const char *what;
  GridWriter write;
};

std::vector<WriterCase> gridWriters() {
  std::vector<WriterCase> writers;
#if KOVA_HAVE_GEOTIFF
  writers.push_back({"GeoTIFF", &kova::writeGeoTiff});
#endif
#if KOVA_HAVE_NETCDF
  writers.push_back({"NetCDF", &kova::writeNetcdf});
#endif
  return writers;
}

TEST(GisWriters, RefuseStandardOutputBadGridsAndUnwritablePathsLeavingNoFileBehind) {
  if (gridWriters().empty()) GTEST_SKIP() << "neither GDAL nor netCDF was found at configure time";
  const FigureGrid good = regionGrid(kRegions[1]);
  FigureGrid bad = good;
  bad.layers[1].values.pop_back();
  for (const WriterCase &w : gridWriters()) {
    SCOPED_TRACE(w.what);
    kovatest::TempDir dir("kova-gis");
    const std::string target = (dir / "grid.out").string();
    writeFile(target, "the old contents");

    kova::GisStatus s = w.write(good, "-");
    EXPECT_EQ(s.code, GisCode::kStandardOutput);
    EXPECT_EQ(s.message,
              std::string(w.what) + " cannot be written to standard output ('-'): name a file");

    s = w.write(bad, target);
    EXPECT_EQ(s.code, GisCode::kBadGrid);
    EXPECT_NE(s.message.find("layer 'max_gap_h' has 11 values; the grid has 12 cells"),
              std::string::npos)
        << s.message;
    EXPECT_EQ(readFile(target), "the old contents");

    s = w.write(good, (dir / "missing" / "grid.out").string());
    EXPECT_EQ(s.code, GisCode::kWriteFailed);
    EXPECT_NE(s.message.find("missing"), std::string::npos) << s.message;

    s = w.write(good, dir.path().string());  // a directory
    EXPECT_EQ(s.code, GisCode::kWriteFailed);

    EXPECT_EQ(dir.entries(), std::vector<std::string>{"grid.out"}) << "no temporary left";
    ASSERT_TRUE(w.write(good, target).ok());
    EXPECT_NE(readFile(target), "the old contents");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"grid.out"});
  }
}

TEST(GisWriters, TheSameGridGivesTheSameBytesOnEveryCallAndFromManyThreads) {
  if (gridWriters().empty()) GTEST_SKIP() << "neither GDAL nor netCDF was found at configure time";
  const FigureGrid grid = regionGrid(kRegions[2]);
  for (const WriterCase &w : gridWriters()) {
    SCOPED_TRACE(w.what);
    const fs::path dir = scratch(std::string("threads-") + w.what);
    ASSERT_TRUE(w.write(grid, (dir / "alone").string()).ok());
    const std::string alone = readFile(dir / "alone");
    ASSERT_FALSE(alone.empty());
    constexpr int kThreads = 4, kEach = 5;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          const std::string path =
              (dir / ("t" + std::to_string(t) + "_" + std::to_string(i))).string();
          if (!w.write(grid, path).ok()) ++failures[static_cast<std::size_t>(t)];
        }
      });
    }
    for (std::thread &t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0);
      for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(readFile(dir / ("t" + std::to_string(t) + "_" + std::to_string(i))), alone)
            << "thread " << t << ", call " << i;
      }
    }
  }
}

// ---- PNG -----------------------------------------------------------------------------------

#if KOVA_HAVE_PNG
TEST(GisPng, AMapRendersAtTheGivenWidthWithItsLandTracksAndText) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path dir = scratch("png");
  const struct {
    const char *what;
    const char *svg;  // in the fixtures
    int width, height;
    const char *checks;  // gis_read_back.py's png checks
  } cases[] = {
      {"a passes map drawn by overflights (760 x 840)", "passes_map.svg", 380, 420,
       R"({"present": [{"rgba": [236, 230, 214, 255], "what": "land, #ece6d6"},
                       {"rgba": [31, 95, 191, 255], "what": "an ascending track, #1f5fbf"},
                       {"rgba": [255, 255, 255, 255], "what": "the white background"}],
           "dark_in": [{"x0": 0.0, "y0": 0.0, "x1": 1.0, "y1": 0.06, "at_least": 40,
                        "what": "the title's text"}]})"},
      {"an SVG sized by its viewBox only (4:1)", "viewbox_only.svg", 200, 50,
       R"({"pixels": [{"x": 0.25, "y": 0.5, "rgba": [236, 230, 214, 255], "what": "land"},
                      {"x": 0.85, "y": 0.5, "rgba": [31, 95, 191, 255], "what": "the blue box"},
                      {"x": 0.01, "y": 0.02, "rgba": [255, 255, 255, 255], "what": "white"}],
           "dark_in": [{"x0": 0.49, "y0": 0.2, "x1": 0.6, "y1": 0.7, "at_least": 10,
                        "what": "the letter K"}]})"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string png;
    const kova::GisStatus status = kova::svgToPng(readFile(kFixtures + "/" + c.svg), c.width, &png);
    ASSERT_TRUE(status.ok()) << status.message;
    const std::string name = std::string(c.svg) + ".png";
    writeFile(dir / name, png);
    writeFile(dir / (name + ".json"), c.checks);
    const Check check = readBack(
        dir, {"png", name, std::to_string(c.width), std::to_string(c.height), name + ".json"});
    EXPECT_TRUE(check.passed) << check.said;
  }
}

TEST(GisPng, TheSameMapGivesTheSameBytesFromManyThreads) {
  const std::string svg = readFile(kFixtures + "/passes_map.svg");
  std::string alone;
  ASSERT_TRUE(kova::svgToPng(svg, 300, &alone).ok());
  constexpr int kThreads = 4, kEach = 3;
  std::vector<std::vector<std::string>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&svg, &drawn, t] {
      for (int i = 0; i < kEach; ++i) {
        std::string png;
        if (kova::svgToPng(svg, 300, &png).ok()) drawn[static_cast<std::size_t>(t)].push_back(png);
      }
    });
  }
  for (std::thread &t : threads) t.join();
  for (const std::vector<std::string> &pictures : drawn) {
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(kEach));
    for (const std::string &png : pictures) EXPECT_TRUE(png == alone);
  }
}

TEST(GisPng, RefusesWidthsAndSvgTextItCannotDraw) {
  const std::string map = readFile(kFixtures + "/viewbox_only.svg");
  const std::string tall =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"1000\"/>";
  const struct {
    const char *what;
    std::string svg;
    int width;
    GisCode code;
    const char *message;
  } cases[] = {
      {"a width of 0", map, 0, GisCode::kBadSize, "PNG width 0 is not 1 .. 8192 pixels"},
      {"a width past the limit", map, 8193, GisCode::kBadSize,
       "PNG width 8193 is not 1 .. 8192 pixels"},
      {"a height past the limit", tall, 100, GisCode::kBadSize,
       "PNG: a width of 100 pixels makes the picture more than 8192 pixels high"},
      {"text that is not SVG", "a map", 100, GisCode::kBadSvg, "PNG: the SVG cannot be read: "},
      {"an SVG cut short", map.substr(0, map.size() / 2), 100, GisCode::kBadSvg,
       "PNG: the SVG cannot be read: "},
      {"an SVG without a size", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 100,
       GisCode::kBadSvg, "PNG: the SVG has no size"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string png = "untouched";
    const kova::GisStatus status = kova::svgToPng(c.svg, c.width, &png);
    EXPECT_EQ(status.code, c.code);
    EXPECT_NE(status.message.find(c.message), std::string::npos) << status.message;
    EXPECT_EQ(status.message.find('\n'), std::string::npos) << status.message;
    EXPECT_EQ(png, "untouched");
  }
  // A tall picture at the limit itself is drawn.
  std::string png;
  EXPECT_TRUE(kova::svgToPng(tall, 81, &png).ok());
}
#endif

// ---- GeoJSON and KML through OGR -----------------------------------------------------------

struct GeojsonCase {
  const char *what;
  bool polygon;
  kova::GeoPath path;
  const char *ogrType;  // as ogrinfo's WKT names it
  int parts;
  double area;  // a polygon's, degrees squared; NaN for a line
};

const GeojsonCase kGeojson[] = {
    {"a track on one side", false, {{-80, 25}, {-81, 30}, {-82, 35}}, "LINESTRING", 1, kNaN},
    {"a track across 180, unwrapped",
     false,
     {{175, -30}, {179, -20}, {183, -10}, {187, 0}},
     "MULTILINESTRING",
     2,
     kNaN},
    {"a track across 180, wrapped, westward",
     false,
     {{-172, 40}, {-178, 45}, {176, 50}},
     "MULTILINESTRING",
     2,
     kNaN},
    {"a track across 180 twice",
     false,
     {{170, 0}, {190, 5}, {170, 10}},
     "MULTILINESTRING",
     3,
     kNaN},
    {"a region cell 170 .. 190",
     true,
     {{170, 0}, {190, 0}, {190, 10}, {170, 10}},
     "MULTIPOLYGON",
     2,
     200},
    {"a cell 185 .. 190", true, {{185, 0}, {190, 0}, {190, 5}, {185, 5}}, "POLYGON", 1, 25},
    {"a swath strip across 180",
     true,
     {{172, -20}, {184, 20}, {190, 20}, {178, -20}},
     "MULTIPOLYGON",
     2,
     240},
    {"a cell on the other side",
     true,
     {{-100, 40}, {-95, 40}, {-95, 45}, {-100, 45}},
     "POLYGON",
     1,
     25},
};

TEST(GisGeojson, SplitGeometriesReadByOgrHaveNoPartWiderThan180Degrees) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  if (kOgrinfo.empty()) GTEST_SKIP() << "ogrinfo (Debian gdal-bin) was not found at configure time";
  std::string json = "{\"type\": \"FeatureCollection\", \"features\": [\n";
  for (std::size_t i = 0; i < std::size(kGeojson); ++i) {
    const GeojsonCase &c = kGeojson[i];
    kova::GeoGeometry g;
    const kova::GisStatus status = c.polygon ? kova::splitPolygonAtAntimeridian(c.path, &g)
                                             : kova::splitLineAtAntimeridian(c.path, &g);
    ASSERT_TRUE(status.ok()) << c.what << ": " << status.message;
    json += std::string(i ? ",\n" : "") + "{\"type\": \"Feature\", \"properties\": {\"case\": \"" +
            c.what + "\", \"ogr_type\": \"" + c.ogrType +
            "\", \"parts\": " + std::to_string(c.parts) +
            (std::isnan(c.area) ? "" : ", \"area\": " + kova::geojsonNumber(c.area)) +
            "}, \"geometry\": " + kova::geometryGeojson(g) + "}";
  }
  json += "\n]}\n";
  const fs::path dir = scratch("geojson");
  writeFile(dir / "split.geojson", json);
  const Check c = readBack(dir, {"geojson", "split.geojson", kOgrinfo});
  EXPECT_TRUE(c.passed) << c.said << json;
}

TEST(GisKml, TypedSchemaFieldsReachOgrAsIntegersRealsAndStrings) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  if (kOgrinfo.empty()) GTEST_SKIP() << "ogrinfo (Debian gdal-bin) was not found at configure time";
  const std::vector<kova::KmlField> fields = {
      {"orbit", kova::KmlFieldType::kInt, "Orbit"},
      {"range_km", kova::KmlFieldType::kDouble, "Range (km)"},
      {"max_gap_h", kova::KmlFieldType::kDouble, ""},
      {"segment", kova::KmlFieldType::kString, ""},
  };
  std::string schema;
  ASSERT_TRUE(kova::kmlSchema("pass", "pass", fields, &schema).ok());
  std::string kml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
      "<Document>\n" +
      schema;
  const std::vector<std::vector<kova::KmlFieldValue>> rows = {
      {60123, 280.0, 13.190905950334336, std::string("ascending & <north> \x01 bell")},
      {-7, 0.1, std::monostate{}, std::string("descending")},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string data;
    ASSERT_TRUE(kova::kmlSchemaData("pass", fields, rows[i], &data).ok());
    kml += "<Placemark><name>p" + std::to_string(i) + "</name>\n" + data +
           "<Point><coordinates>10," + std::to_string(20 + i) +
           ",0</coordinates></Point>"
           "</Placemark>\n";
  }
  kml += "</Document></kml>\n";
  const std::string expected = R"([
    {"orbit": ["Integer", "60123"], "range_km": ["Real", "280"],
     "max_gap_h": ["Real", "13.190905950334336"],
     "segment": ["String", "ascending & <north> \ufffd bell"]},
    {"orbit": ["Integer", "-7"], "range_km": ["Real", "0.1"], "max_gap_h": ["Real", null],
     "segment": ["String", "descending"]}
  ])";
  const fs::path dir = scratch("kml");
  writeFile(dir / "typed.kml", kml);
  writeFile(dir / "typed.json", expected);
  const Check c = readBack(dir, {"kml", "typed.kml", kOgrinfo, "typed.json"});
  EXPECT_TRUE(c.passed) << c.said << kml;
}

}  // namespace
