// Maps drawn as PNG by overflights (--map FILE.png, --map-width) and the area map: each kind
// of map decoded by a PNG reader that is not ours (tests/gis/gis_read_back.py) at the width
// asked for, with the height of the same run's SVG, not blank, the land's colour in it; the
// names and widths that cannot be drawn refused before anything is written; the area map's
// SVG against the area's figures of the same run, rendered by rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "apps_test_support.h"
#include "kova_gis.h"

namespace {

using namespace appstest;

const std::string kOverflights = KOVA_OVERFLIGHTS_EXE;
const std::string kPython = KOVA_PYTHON3;
const std::string kRsvgConvert = KOVA_RSVG_CONVERT;
const std::string kReadBack = KOVA_GIS_READ_BACK;

// A peninsula with a lake: an outer ring and one hole.
const char *const kAreaGeojson =
    R"({"type":"Polygon","coordinates":[[[-87.5,30.9],[-85,31],[-82,30.6],[-81.3,30.5],)"
    R"([-80,27],[-80.2,25.2],[-81.2,25.1],[-82.5,27],[-83.5,29.8],[-85.5,29.6],[-87.5,30.2],)"
    R"([-87.5,30.9]],[[-82.5,28.5],[-81.5,28.5],[-81.5,29.2],[-82.5,29.2],[-82.5,28.5]]]})";

const std::vector<std::string> kPointRun = {"--start",  "2011-11-15", "--stop",   "2011-11-17",
                                            "--lat",    "30.5",       "--lon",    "-80.5",
                                            "--radius", "300",        "--format", "csv"};
const std::vector<std::string> kRegionRun = {
    "--start",       "2011-11-15", "--stop", "2011-11-17", "--region",
    "24,-88,32,-78", "--cell",     "1",      "--radius",   "100"};
const std::vector<std::string> kAreaRun = {"--start",  "2011-11-15",   "--stop", "2011-11-18",
                                           "--area",   "area.geojson", "--cell", "0.5",
                                           "--radius", "100"};

std::vector<std::string> with(std::vector<std::string> args, const fs::path &data,
                              const std::vector<std::string> &more) {
  args.insert(args.end(), {"--data", data.string()});
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The width and height of an SVG's root element, px.
bool svgSize(const std::string &svg, double *width, double *height) {
  std::smatch m;
  static const std::regex root("<svg[^>]* width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
  if (!std::regex_search(svg, m, root)) return false;
  *width = std::stod(m[1]);
  *height = std::stod(m[2]);
  return true;
}

TEST(OverflightsPng, EachKindOfMapIsDrawnAsPngAtTheWidthAsked) {
  if (KOVA_HAVE_PNG != 1) GTEST_SKIP() << "this build has no librsvg: PNG maps are not built";
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path dir = scratch("png-maps");
  const fs::path data = dataSet("shipped");
  writeFile(dir / "area.geojson", kAreaGeojson);
  const std::string land = R"({"rgba": [236, 230, 214, 255], "what": "land, #ece6d6"})";
  const std::string white = R"({"rgba": [255, 255, 255, 255], "what": "the white background"})";
  const std::string sea = R"({"rgba": [219, 233, 244, 255], "what": "the area map's sea"})";
  const struct {
    const char *what;
    const std::vector<std::string> &run;
    const char *name;
    int width;
    std::string present;  // gis_read_back.py's "present" colours
  } rows[] = {
      {"a point's passes", kPointRun, "point", 380, land + ", " + white},
      {"a region's heat map", kRegionRun, "region", 300, white},
      {"an area's cells and curve", kAreaRun, "area", 580, land + ", " + white},
      {"an area at the default width", kAreaRun, "area-default", 0, land + ", " + sea},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const std::string svgName = std::string(row.name) + ".svg";
    const std::string pngName = std::string(row.name) + ".png";
    const ProgramRun svg = run(dir, kOverflights, with(row.run, data, {"--map", svgName}));
    ASSERT_EQ(svg.exitStatus, 0) << svg.err;
    std::vector<std::string> more = {"--map", pngName};
    if (row.width > 0) more.insert(more.end(), {"--map-width", std::to_string(row.width)});
    const ProgramRun png = run(dir, kOverflights, with(row.run, data, more));
    ASSERT_EQ(png.exitStatus, 0) << png.err;
    // The same run's output whichever form the map takes.
    EXPECT_EQ(png.out, svg.out);
    double w = 0.0, h = 0.0;
    ASSERT_TRUE(svgSize(readFile(dir / svgName), &w, &h));
    const int width = row.width > 0 ? row.width : 1600;
    const long height = std::lround(width * h / w);
    writeFile(dir / (pngName + ".json"), "{\"present\": [" + row.present + "]}");
    const ProgramRun check = run(dir, kPython,
                                 {kReadBack, "png", pngName, std::to_string(width),
                                  std::to_string(height), pngName + ".json"});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
  }
}

TEST(OverflightsPng, MapNamesAndWidthsThatCannotBeDrawnAreRefused) {
  const fs::path dir = scratch("png-refused");
  const fs::path data = dataSet("shipped");
  const std::string png = KOVA_HAVE_PNG == 1 ? "m.png" : "";
  const struct {
    const char *what;
    std::vector<std::string> more;
    const char *message;  // standard error holds it
  } rows[] = {
      {"a JPEG name",
       {"--map", "m.jpg"},
       "--map: 'm.jpg' is not a map file name the program can write: name a .svg file (the map "
       "as SVG) or a .png file (the map as a PNG picture)"},
      {"a name ending in .svg.gz",
       {"--map", "maps/m.svg.gz"},
       "--map: 'maps/m.svg.gz' is not a map file name the program can write"},
      {"a width below the least",
       {"--map", "m.png", "--map-width", "99"},
       "--map-width: '99' is not a whole number of pixels from 100 to 8192"},
      {"a width above the most",
       {"--map", "m.png", "--map-width", "8193"},
       "--map-width: '8193' is not a whole number of pixels from 100 to 8192"},
      {"a width that is not whole",
       {"--map", "m.png", "--map-width", "640.5"},
       "--map-width: '640.5' is not a whole number"},
      {"a width for an SVG map",
       {"--map", "m.svg", "--map-width", "640"},
       "--map-width needs --map FILE.png"},
      {"a width without a map", {"--map-width", "640"}, "--map-width needs --map FILE.png"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const ProgramRun r = run(dir, kOverflights, with(kPointRun, data, row.more));
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("overflights: " + std::string(row.message)), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir)) << "something was written";
  }
  if (KOVA_HAVE_PNG != 1) {
    // Without librsvg a .png map is refused as bad usage, saying what the build lacks.
    const ProgramRun r = run(dir, kOverflights, with(kPointRun, data, {"--map", "m.png"}));
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("PNG output is not available"), std::string::npos) << r.err;
    return;
  }
  // The point map is higher than wide: at the widest it would be too high to draw. The run
  // is refused as bad usage, with nothing on standard output and no file written.
  const ProgramRun tall =
      run(dir, kOverflights, with(kPointRun, data, {"--map", "m.png", "--map-width", "8192"}));
  EXPECT_EQ(tall.exitStatus, 2) << tall.err;
  EXPECT_EQ(tall.out, "");
  EXPECT_NE(tall.err.find("overflights: --map-width 8192: the map would be more than 8192 "
                          "pixels high; give a smaller width"),
            std::string::npos)
      << tall.err;
  EXPECT_TRUE(fs::is_empty(dir));
}

// The count of a pattern's matches in a text.
std::size_t countOf(const std::string &text, const std::regex &pattern) {
  return static_cast<std::size_t>(std::distance(
      std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(OverflightsAreaMap, TheMapHoldsTheRunsCellsCurveAndLegend) {
  const fs::path dir = scratch("area-map");
  const fs::path data = dataSet("shipped");
  writeFile(dir / "area.geojson", kAreaGeojson);
  const ProgramRun stats = run(dir, kOverflights, with(kAreaRun, data, {"--stats"}));
  ASSERT_EQ(stats.exitStatus, 0) << stats.err;
  const ProgramRun drawn =
      run(dir, kOverflights,
          with(kAreaRun, data, {"--stats", "--map", "area.svg", "--curve", "c.csv"}));
  ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
  EXPECT_EQ(drawn.out, stats.out);
  // cells,passes,max_gap_h,mean_gap_h,median_gap_h,time_to_full_h,fraction_seen
  const std::string row = stats.out.substr(stats.out.find('\n') + 1);
  const std::size_t cells = std::stoul(row.substr(0, row.find(',')));
  const std::string fraction = row.substr(row.rfind(',') + 1, row.size() - row.rfind(',') - 2);
  const std::string svg = readFile(dir / "area.svg");

  // One rect per cell, each with the passes that see it; the most of them on the group.
  EXPECT_EQ(countOf(svg, std::regex("<rect[^>]* data-seen=\"")), cells);
  std::smatch most;
  ASSERT_TRUE(std::regex_search(svg, most, std::regex("class=\"cells\"[^>]* data-max=\"(\\d+)\"")));
  int seenMost = 0;
  const std::regex seen("data-seen=\"(\\d+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), seen); it != std::sregex_iterator();
       ++it) {
    seenMost = std::max(seenMost, std::stoi((*it)[1]));
  }
  EXPECT_EQ(std::stoi(most[1]), seenMost);
  EXPECT_GT(seenMost, 1);
  // The curve: one mark per row of --curve, its end the fraction of --stats.
  const std::string curve = readFile(dir / "c.csv");
  const auto curveRows = static_cast<std::size_t>(std::count(curve.begin(), curve.end(), '\n') - 1);
  EXPECT_EQ(countOf(svg, std::regex("class=\"curve-pass\"")), curveRows);
  EXPECT_NE(svg.find("<g class=\"curve\" data-fraction=\"" + fraction + "\""), std::string::npos)
      << fraction;
  EXPECT_NE(svg.find("class=\"curve-line\""), std::string::npos);
  // The outline: the outer ring and the hole; the legend; the land beneath.
  EXPECT_EQ(countOf(svg, std::regex("<g class=\"outline\"[^>]*>\n<path d=\"M[^\"]* Z\"/>\n<path "
                                    "d=\"M[^\"]* Z\"/>\n</g>")),
            1u);
  EXPECT_NE(svg.find("<g class=\"legend\""), std::string::npos);
  EXPECT_NE(svg.find(">passes that see each cell</text>"), std::string::npos);
  EXPECT_NE(svg.find("id=\"land\""), std::string::npos);

  if (kRsvgConvert.empty()) GTEST_SKIP() << "rsvg-convert was not found at configure time";
  const ProgramRun rendered = run(dir, kRsvgConvert, {"area.svg", "-o", "area.png"});
  ASSERT_EQ(rendered.exitStatus, 0) << rendered.err;
  EXPECT_EQ(readFile(dir / "area.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
