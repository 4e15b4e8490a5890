// The maps and KML of overflights end to end: each kind of map (labelled, numbered with its
// table, thin tracks, the whole mission's density, across the antimeridian, the band, a heat
// map from constructed cells) read back by Python's XML parser (parse_back.py and
// check_maps.py) against the finder's passes of the same query, rendered to PNG where
// rsvg-convert is present, the KML checked against the CSV of the same query, and a map
// drawn without its land files; the heat maps and KML of region runs against the region's
// CSV of the same run, and the KML of a sites run against its CSV.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps_test_support.h"
#include "bnd_swath.h"
#include "overflights.h"

namespace {

using namespace appstest;

const std::string kOverflights = KOVA_OVERFLIGHTS_EXE;
const std::string kPython = KOVA_PYTHON3;
const std::string kRsvgConvert = KOVA_RSVG_CONVERT;

struct MapCase {
  const char *what;
  const char *file;
  Query query;
  const char *shown;  // what the subtitle says of how the passes are drawn
};

const MapCase kMapCases[] = {
    {"5 passes",
     "five",
     {"2011-11-15", "2011-11-17", "30.5", "-80.5", "300"},
     "labels: orbit, UT date and time"},
    {"20 passes at 20 km",
     "twenty",
     {"2011-06-01", "2011-12-01", "30.5", "-80.5", "20"},
     "labels: orbit, UT date and time"},
    {"60 passes in a narrow bundle",
     "sixty",
     {"2010-01-01", "2011-06-30", "30.5", "-80.5", "20"},
     "tracks numbered as in the table"},
    {"300 passes",
     "many",
     {"2011-06-01", "2011-12-01", "30.5", "-80.5", "300"},
     "thin tracks, without swaths or labels"},
    {"the whole mission",
     "mission",
     {"1997-12-02", "2015-12-31", "30.5", "-80.5", "800"},
     "shown as the density of their tracks"},
    {"across the antimeridian (Fiji)",
     "dateline",
     {"2011-11-15", "2011-11-20", "-17", "179.9", "300"},
     "labels: orbit, UT date and time"},
    {"the band", "band", {"2011-11-15", "2011-11-17", "30.5", "-80.5", "300", true}, ""},
};

// Every map of kMapCases with its finder report, made once in one scratch directory.
const fs::path &mapsDir() {
  static const fs::path dir = [] {
    const fs::path d = scratch("maps");
    const fs::path data = dataSet("shipped");
    for (const MapCase &c : kMapCases) {
      const ProgramRun finder = finderRun(c.query, data);
      writeFile(d / (std::string(c.file) + ".report"), finder.out);
      const ProgramRun planner =
          run(d, kOverflights,
              overflightsArgs(c.query, data,
                              {"--format", "csv", "--map", std::string(c.file) + ".svg"}));
      writeFile(d / (std::string(c.file) + ".csv"), planner.out);
      writeFile(d / (std::string(c.file) + ".err"), planner.err);
      writeFile(d / (std::string(c.file) + ".status"), std::to_string(planner.exitStatus));
    }
    return d;
  }();
  return dir;
}

TEST(OverflightsMaps, EachKindOfMapHoldsTheFindersPassesOverClippedLandWithClearLabels) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path &dir = mapsDir();
  for (const MapCase &c : kMapCases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.file;
    ASSERT_EQ(readFile(dir / (file + ".status")), "0") << readFile(dir / (file + ".err"));
    const std::string err = readFile(dir / (file + ".err"));
    EXPECT_EQ(err.find("land outlines"), std::string::npos) << err;
    EXPECT_EQ(err.find("map ["), std::string::npos) << "a progress bar off a terminal";
    const ProgramRun check =
        run(dir, kPython,
            {KOVA_APPS_TEST_DIR "/parse_back.py", "svg", file + ".svg", file + ".report"});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
    const std::string svg = readFile(dir / (file + ".svg"));
    const std::size_t at = svg.find("class=\"subtitle\"");
    ASSERT_NE(at, std::string::npos);
    const std::string subtitle = svg.substr(at, svg.find("</text>", at) - at);
    EXPECT_NE(subtitle.find(c.shown), std::string::npos) << subtitle;
    EXPECT_NE(svg.find("<g id=\"land\""), std::string::npos);
    EXPECT_LT(svg.size(), 4u << 20) << "a map of a few MB at most";
  }
  // Land where there is land: Florida; Fiji, across 180 degrees.
  for (const char *file : {"five", "dateline"}) {
    const std::string svg = readFile(dir / (std::string(file) + ".svg"));
    const std::size_t land = svg.find("<g id=\"land\"");
    ASSERT_NE(land, std::string::npos) << file;
    EXPECT_LT(svg.find("<path", land), svg.find("</g>", land)) << file << ": no land drawn";
  }
}

TEST(OverflightsMaps, KmlPlacemarksAreTheCsvPassesOfTheSameQuery) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path data = dataSet("shipped");
  for (const MapCase &c : kMapCases) {
    if (std::string(c.file) == "mission" || std::string(c.file) == "many") continue;
    SCOPED_TRACE(c.what);
    const fs::path dir = scratch("kml");
    const ProgramRun kml =
        run(dir, kOverflights, overflightsArgs(c.query, data, {"--format", "kml"}));
    ASSERT_EQ(kml.exitStatus, 0) << kml.err;
    EXPECT_EQ(withoutRangeWarnings(kml.err), "");
    const ProgramRun csv =
        run(dir, kOverflights, overflightsArgs(c.query, data, {"--format", "csv"}));
    ASSERT_EQ(csv.exitStatus, 0);
    writeFile(dir / "passes.kml", kml.out);
    writeFile(dir / "passes.csv", csv.out);
    const ProgramRun check =
        run(dir, kPython, {KOVA_APPS_TEST_DIR "/check_maps.py", "kml", "passes.kml", "passes.csv"});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
  }
}

TEST(OverflightsMaps, ADataDirectoryWithoutLandFilesTakesTheBuildTreesLand) {
  // A fixture without land files, as a user's own data directory is: the program run from
  // the build tree finds the shipped outlines there, and says nothing of land. (The notice
  // of outlines found nowhere is the maps library's, tested with loadMapLand.)
  const fs::path data = dataSet("nothing");
  const fs::path dir = scratch("no-land");
  const Query q{"2012-06-30", "2012-07-01", "0", "0", "100"};
  const ProgramRun r =
      run(dir, kOverflights, overflightsArgs(q, data, {"--format", "csv", "--map", "map.svg"}));
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(withoutRangeWarnings(r.err), "");
  const std::string svg = readFile(dir / "map.svg");
  EXPECT_NE(svg.find("id=\"land\""), std::string::npos);
  EXPECT_NE(svg.find("No passes found"), std::string::npos);
}

// A heat map and the site and cell KML from constructed data, as the region and site runs
// will feed them: the cells over Florida with a gradient, a no-value cell and a hole.
struct Samples {
  fs::path dir;
};

const Samples &samples() {
  static const Samples s = [] {
    Samples out{scratch("samples")};
    std::string notice;
    static const kova::MapLand land = kova::loadMapLand({KOVA_DATA_BUILD_DIR}, &notice);
    kova::HeatMapInput in;
    in.south = 24;
    in.west = -88;
    in.north = 32;
    in.east = -76;
    in.cellDeg = 1;
    in.figure = kova::MapFigure::kMeanGapH;
    in.title = "KOVA revisits 2011-11-15 to 2011-11-30";
    in.land = &land;
    std::string cells = "figure mean_gap_h\n";
    for (double lat = 24.5; lat < 32; lat += 1) {
      for (double lon = -87.5; lon < -76; lon += 1) {
        const double value =
            (lat == 27.5 && lon == -81.5) ? NAN : 10.0 + lat - 24.5 + 0.25 * (lon + 87.5);
        in.cells.push_back({lat, lon, value});
        cells += std::to_string(lat) + " " + std::to_string(lon) + " " +
                 (std::isnan(value) ? std::string("nan") : std::to_string(value)) + "\n";
      }
    }
    writeFile(out.dir / "heat.svg", kova::svgHeatMap(in));
    writeFile(out.dir / "cells.txt", cells);

    kova::SwathModel model{};
    BNDgetModParams(KOVA_DATA_BUILD_DIR "/spa_model_params.dat", &model.inclination,
                    &model.kmPerDeg, &model.flattening, &model.period, &model.precession,
                    &model.earthRate);
    kova::KmlSite site;
    site.name = "Cape <test> & site";
    site.lat = 30.5;
    site.lon = -80.5;
    site.radiusKm = 300;
    kova::MapPass pass;
    pass.orbit = 79741;
    pass.rangeKm = 20;
    pass.ascending = true;
    pass.crossingUtc = "2011-11-15T02:02:14Z";
    pass.crossingTai = 595476140.5570618;
    pass.lmst = "20:40:14";
    pass.lonMaxLat = -49.0666f;
    site.passes = {pass};
    std::string kml = kova::kmlDocumentStart("samples") + kova::kmlSiteFolder(site, model);
    for (const kova::HeatCell &c : in.cells)
      kml += kmlCellPlacemark(c, in.cellDeg, in.figure, 10, 19.5);
    writeFile(out.dir / "parts.kml", kml + kova::kmlDocumentEnd());
    return out;
  }();
  return s;
}

TEST(OverflightsMaps, HeatMapAndSiteAndCellKmlFromConstructedData) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path &dir = samples().dir;
  const ProgramRun heat =
      run(dir, kPython, {KOVA_APPS_TEST_DIR "/check_maps.py", "heat", "heat.svg", "cells.txt"});
  EXPECT_EQ(heat.exitStatus, 0) << heat.out << heat.err;
  const ProgramRun kml = run(
      dir, kPython, {KOVA_APPS_TEST_DIR "/check_maps.py", "kmlparts", "parts.kml", "cells.txt"});
  EXPECT_EQ(kml.exitStatus, 0) << kml.out << kml.err;
  EXPECT_NE(readFile(dir / "parts.kml").find("<name>Cape &lt;test&gt; &amp; site</name>"),
            std::string::npos);
}

// Region runs: the heat map (--map) written by the same run as the region's CSV, and the
// region's KML of each figure. Florida's coast in whole cells; a region given across 180
// degrees (170 .. 191 in 2-degree cells, so the last column is clipped) over Fiji.
struct RegionCase {
  const char *file;
  const char *region;
  const char *cell;
  const char *figure;
};

const RegionCase kRegionCases[] = {
    {"florida-passes", "24,-88,32,-76", "1", "passes"},
    {"florida-day", "24,-88,32,-76", "1", "day_passes"},
    {"fiji-maxgap", "-25,170,-10,191", "2", "max_gap_h"},
    {"fiji-meangap", "-25,170,-10,191", "2", "mean_gap_h"},
};

std::vector<std::string> regionArgs(const RegionCase &c, const std::vector<std::string> &more) {
  std::vector<std::string> args = {
      "--start",      "2011-11-01", "--stop", "2011-11-10",
      "--radius",     "300",        "--data", dataSet("shipped").string(),
      "--region",     c.region,     "--cell", c.cell,
      "--map-figure", c.figure};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

const fs::path &regionDir() {
  static const fs::path dir = [] {
    const fs::path d = scratch("region-maps");
    for (const RegionCase &c : kRegionCases) {
      const std::string file = c.file;
      const ProgramRun csv =
          run(d, kOverflights, regionArgs(c, {"--format", "csv", "--map", file + ".svg"}));
      writeFile(d / (file + ".csv"), csv.out);
      writeFile(d / (file + ".err"), csv.err);
      writeFile(d / (file + ".status"), std::to_string(csv.exitStatus));
      const ProgramRun kml = run(d, kOverflights, regionArgs(c, {"--format", "kml"}));
      writeFile(d / (file + ".kml"), kml.out);
      writeFile(d / (file + ".kml.err"), kml.err);
      writeFile(d / (file + ".kml.status"), std::to_string(kml.exitStatus));
    }
    return d;
  }();
  return dir;
}

TEST(OverflightsMaps, RegionHeatMapAndKmlAreTheRegionCsvOfTheSameRun) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path &dir = regionDir();
  for (const RegionCase &c : kRegionCases) {
    SCOPED_TRACE(c.file);
    const std::string file = c.file;
    ASSERT_EQ(readFile(dir / (file + ".status")), "0") << readFile(dir / (file + ".err"));
    ASSERT_EQ(readFile(dir / (file + ".kml.status")), "0") << readFile(dir / (file + ".kml.err"));
    for (const std::string &err :
         {readFile(dir / (file + ".err")), readFile(dir / (file + ".kml.err"))}) {
      EXPECT_EQ(err.find("land outlines"), std::string::npos) << err;
    }
    const ProgramRun heat = run(
        dir, kPython,
        {KOVA_APPS_TEST_DIR "/check_maps.py", "heatrun", file + ".svg", file + ".csv", c.figure});
    EXPECT_EQ(heat.exitStatus, 0) << heat.out << heat.err;
    const ProgramRun kml = run(
        dir, kPython,
        {KOVA_APPS_TEST_DIR "/check_maps.py", "regionkml", file + ".kml", file + ".csv", c.figure});
    EXPECT_EQ(kml.exitStatus, 0) << kml.out << kml.err;
  }
  // The heat map's subtitle names the figure; Fiji's land lies in its frame.
  const std::string fiji = readFile(dir / "fiji-maxgap.svg");
  EXPECT_NE(fiji.find("longest gap between passes (h) per 2\u00B0 cell"), std::string::npos);
  const std::size_t land = fiji.find("<g id=\"land\"");
  ASSERT_NE(land, std::string::npos);
  EXPECT_LT(fiji.find("<path", land), fiji.find("</g>", land)) << "no land drawn over Fiji";
}

TEST(OverflightsMaps, SitesKmlHoldsAFolderPerSiteWithTheCsvPasses) {
  if (kPython.empty()) GTEST_SKIP() << "python3 was not found at configure time";
  const fs::path dir = scratch("sites-kml");
  // A name that needs escaping in XML and quoting in CSV, a site across 180 degrees, one the
  // swath never reaches (no passes, still a folder) and one with a radius of its own.
  writeFile(dir / "sites.csv",
            "name,lat,lon,radius_km\r\n"
            "\"Cape <Canaveral> & \"\"pad\"\"\",30.5,-80.5,\r\n"
            "Fiji,-17,179.9,\r\n"
            "North pole,90,0,\r\n"
            "Quito,-0.2,-78.5,100\r\n");
  const std::vector<std::string> args = {
      "--start",  "2011-11-15", "--stop", "2011-11-20",
      "--radius", "300",        "--data", dataSet("shipped").string(),
      "--sites",  "sites.csv"};
  std::vector<std::string> kmlArgs = args, csvArgs = args;
  kmlArgs.insert(kmlArgs.end(), {"--format", "kml"});
  csvArgs.insert(csvArgs.end(), {"--format", "csv"});
  const ProgramRun kml = run(dir, kOverflights, kmlArgs);
  ASSERT_EQ(kml.exitStatus, 0) << kml.err;
  const ProgramRun csv = run(dir, kOverflights, csvArgs);
  ASSERT_EQ(csv.exitStatus, 0) << csv.err;
  EXPECT_EQ(kml.err, csv.err);
  writeFile(dir / "sites.kml", kml.out);
  writeFile(dir / "passes.csv", csv.out);
  const ProgramRun check = run(
      dir, kPython,
      {KOVA_APPS_TEST_DIR "/check_maps.py", "siteskml", "sites.kml", "passes.csv", "sites.csv"});
  EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

TEST(OverflightsMaps, RegionMapThatCannotBeWrittenFailsTheRun) {
  const fs::path dir = scratch("region-map-fails");
  fs::create_directories(dir / "taken.svg");
  const RegionCase c{"", "24,-82,26,-80", "1", "passes"};
  const ProgramRun r = run(dir, kOverflights, regionArgs(c, {"--map", "taken.svg"}));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("overflights: cannot write the map '"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_directory(dir / "taken.svg"));
}

// The heat map rendered with and without its land: the coastline's pixels stand far from
// every colour of the scale (check_contrast.py), and the legend names the cells no pass
// reached, drawn apart from the scale's lowest value.
TEST(OverflightsMaps, HeatMapCoastlineStandsOutOverEveryCellColour) {
  if (kRsvgConvert.empty() || kPython.empty()) {
    GTEST_SKIP() << "rsvg-convert or python3 was not found at configure time";
  }
  const fs::path dir = scratch("heat-contrast");
  const RegionCase c{"", "-60,-180,60,180", "4", "passes"};
  const ProgramRun r = run(dir, kOverflights, regionArgs(c, {"--map", "heat.svg"}));
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string svg = readFile(dir / "heat.svg");
  EXPECT_NE(svg.find(">never covered</text>"), std::string::npos);
  EXPECT_NE(svg.find("<rect class=\"never\""), std::string::npos);
  EXPECT_NE(svg.find(">no value</text>"), std::string::npos);
  const std::size_t land = svg.find("<g id=\"land\"");
  ASSERT_NE(land, std::string::npos);
  const std::size_t landEnd = svg.find("</g>\n", land);
  ASSERT_NE(landEnd, std::string::npos);
  writeFile(dir / "heat-noland.svg", svg.substr(0, land) + svg.substr(landEnd + 5));
  for (const char *name : {"heat", "heat-noland"}) {
    const ProgramRun png =
        run(dir, kRsvgConvert, {std::string(name) + ".svg", "-o", std::string(name) + ".png"});
    ASSERT_EQ(png.exitStatus, 0) << png.err;
  }
  const ProgramRun check =
      run(dir, kPython, {KOVA_APPS_TEST_DIR "/check_contrast.py", "heat.png", "heat-noland.png"});
  EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

TEST(OverflightsMaps, EveryKindOfMapRendersToPng) {
  if (kRsvgConvert.empty()) {
    GTEST_SKIP() << "rsvg-convert (Debian librsvg2-bin) was not found at configure time: "
                    "the maps are not rendered";
  }
  std::vector<fs::path> maps;
  for (const MapCase &c : kMapCases) maps.push_back(mapsDir() / (std::string(c.file) + ".svg"));
  maps.push_back(samples().dir / "heat.svg");
  for (const RegionCase &c : kRegionCases) {
    maps.push_back(regionDir() / (std::string(c.file) + ".svg"));
  }
  for (const fs::path &svg : maps) {
    SCOPED_TRACE(svg.string());
    fs::path png = svg;
    png.replace_extension(".png");
    const ProgramRun r = run(svg.parent_path(), kRsvgConvert, {svg.string(), "-o", png.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::string image = readFile(png);
    EXPECT_GT(image.size(), 10000u);
    EXPECT_EQ(image.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  }
}

}  // namespace

// The whole mission's density is counted on several threads, each over its own part of the
// passes: the map is the same bytes whatever the threads.
TEST(OverflightsMaps, TheDensityMapIsTheSameOnAnyNumberOfThreads) {
  const fs::path data = dataSet("shipped");
  const fs::path dir = scratch("density-threads");
  const Query mission{"1997-12-02", "2015-12-31", "30.5", "-80.5", "800"};
  std::string first;
  for (const char *threads : {"1", "3", "8"}) {
    SCOPED_TRACE(threads);
    const std::string svg = std::string("density-") + threads + ".svg";
    const ProgramRun planner = run(
        dir, kOverflights,
        overflightsArgs(mission, data, {"--format", "csv", "--threads", threads, "--map", svg}));
    ASSERT_EQ(planner.exitStatus, 0) << planner.err;
    const std::string map = readFile(dir / svg);
    ASSERT_NE(map.find("shown as the density of their tracks"), std::string::npos);
    if (first.empty()) {
      first = map;
    } else {
      EXPECT_TRUE(map == first) << svg << " differs from the map drawn on one thread";
    }
  }
}
