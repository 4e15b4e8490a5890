// The command line of overflights read into a request (parseOverflightsArgs over the planning
// library's reader and validator): the settings as the finder holds them, the many-point
// runs' defaults, and every usage error naming the options in conflict.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kova_test_args.h"
#include "overflights.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

namespace fs = std::filesystem;

ArgsOutcome parse(const std::vector<std::string> &args, OverflightsArgs *options,
                  std::string *error) {
  kovatest::ArgVector argv("overflights", args);
  return parseOverflightsArgs(argv.argc(), argv.argv(), options, error);
}

TEST(PlannerParsing, OptionsSetTheSearchAsTheFinderHoldsIt) {
  OverflightsArgs args;
  const kova::PlanRequest &options = args.request;
  std::string error;
  ASSERT_EQ(parse({"--start", "1997-12-07", "--stop=2011-11-30", "--lat", "30.1", "--lon", "-360",
                   "--radius", "790", "--band", "--data", "d", "--format", "json", "--map=m.svg"},
                  &args, &error),
            ArgsOutcome::kRun)
      << error;
  EXPECT_EQ(*options.start, date::year_month_day(date::year(1997), date::month(12), date::day(7)));
  EXPECT_EQ(static_cast<unsigned>(options.stop->day()), 30u);
  EXPECT_EQ(*options.latitude, static_cast<float>(30.1));  // single precision, as the finder
  EXPECT_EQ(*options.longitude, -360.0f);
  EXPECT_EQ(*options.radius, 790.0f);
  EXPECT_TRUE(options.band);
  EXPECT_EQ(args.dataDir, "d");
  EXPECT_EQ(kova::planFormat(options), PlanFormat::kJson);
  EXPECT_EQ(args.mapFile, "m.svg");
  EXPECT_TRUE(options.map);

  OverflightsArgs defaults;
  EXPECT_EQ(parse({"--start", "2011-11-15", "--stop", "2011-11-15", "--lat", "-90", "--lon", "360",
                   "--radius", "0"},
                  &defaults, &error),
            ArgsOutcome::kRun);
  EXPECT_EQ(kova::planFormat(defaults.request), PlanFormat::kText);
  EXPECT_FALSE(defaults.request.band);
  EXPECT_TRUE(defaults.mapFile.empty());
  EXPECT_FALSE(defaults.request.map);

  // A value just beyond a limit that single precision rounds onto it passes, as in the
  // finder, which checks the single-precision value.
  OverflightsArgs rounded;
  EXPECT_EQ(parse({"--start", "2011-11-15", "--stop", "2011-11-15", "--lat", "90.000000001",
                   "--lon", "0", "--radius", "0"},
                  &rounded, &error),
            ArgsOutcome::kRun);
  OverflightsArgs other;
  EXPECT_EQ(parse({"--version", "--bogus"}, &other, &error), ArgsOutcome::kVersion);
  EXPECT_EQ(parse({"--bogus", "--help"}, &other, &error), ArgsOutcome::kBadUsage);
  OverflightsArgs help;
  EXPECT_EQ(parse({"--lat", "1", "-h"}, &help, &error), ArgsOutcome::kHelp);
}

TEST(ManyPointOptions, SitesAndRegionRunsAreReadWithTheirDefaults) {
  OverflightsArgs args;
  const kova::PlanRequest &o = args.request;
  std::string error;
  ASSERT_EQ(parse({"--start", "2011-11-15", "--stop", "2011-11-17", "--sites", "s.csv", "--threads",
                   "8", "--shard=2/3", "--stats"},
                  &args, &error),
            ArgsOutcome::kRun)
      << error;
  EXPECT_EQ(args.sitesFile, "s.csv");
  EXPECT_TRUE(o.sites.has_value());  // given; the caller reads the file
  EXPECT_FALSE(o.radius.has_value());
  EXPECT_EQ(o.threads, 8);
  EXPECT_EQ(kova::planShard(o).index, 2);
  EXPECT_EQ(kova::planShard(o).count, 3);
  EXPECT_TRUE(o.stats);
  EXPECT_EQ(kova::planFormat(o), PlanFormat::kCsv);  // --stats writes csv unless told otherwise

  OverflightsArgs regionArgs;
  const kova::PlanRequest &r = regionArgs.request;
  ASSERT_EQ(parse({"--start", "2011-11-15", "--stop", "2011-11-17", "--radius", "800", "--region",
                   "-90,-180,90,180", "--cell", "1", "--format", "geojson"},
                  &regionArgs, &error),
            ArgsOutcome::kRun)
      << error;
  ASSERT_TRUE(r.region.has_value());
  EXPECT_EQ(r.region->south, -90.0);
  EXPECT_EQ(r.region->east, 180.0);
  EXPECT_EQ(*r.cellDeg, 1.0);
  EXPECT_EQ(kova::planFormat(r), PlanFormat::kGeojson);
  EXPECT_EQ(r.threads, 0);  // all cores

  OverflightsArgs s;
  ASSERT_EQ(
      parse({"--start", "2011-11-15", "--stop", "2011-11-17", "--sites", "s.csv"}, &s, &error),
      ArgsOutcome::kRun);
  EXPECT_EQ(kova::planFormat(s.request), PlanFormat::kText);

  // GeoJSON of passes: a point's (and the band's) and the sites'.
  for (const std::vector<std::string> &kind :
       {std::vector<std::string>{"--lat", "1", "--lon", "2", "--radius", "3"},
        std::vector<std::string>{"--lat", "1", "--lon", "2", "--radius", "3", "--band"},
        std::vector<std::string>{"--sites", "s.csv"}}) {
    std::vector<std::string> line = {"--start",    "2011-11-15", "--stop",
                                     "2011-11-17", "--format",   "geojson"};
    line.insert(line.end(), kind.begin(), kind.end());
    OverflightsArgs passes;
    ASSERT_EQ(parse(line, &passes, &error), ArgsOutcome::kRun) << kind[0] << ": " << error;
    EXPECT_EQ(kova::planFormat(passes.request), PlanFormat::kGeojson);
  }
}

TEST(ManyPointOptions, UsageErrorsNameTheOptionsInConflict) {
  const std::vector<std::string> dates = {"--start", "2011-11-15", "--stop", "2011-11-17"};
  struct Row {
    std::vector<std::string> args;  // after the dates
    const char *message;
  };
  const Row rows[] = {
      {{"--sites", "s", "--band"},
       "--band cannot be used with --sites (each site or cell is searched as a point)"},
      {{"--region", "0,0,1,1", "--cell", "1", "--radius", "1", "--band"},
       "--band cannot be used with --region (each site or cell is searched as a point)"},
      {{"--sites", "s", "--region", "0,0,1,1", "--cell", "1"},
       "--sites and --region cannot be combined (run them separately)"},
      {{"--sites", "s", "--lat", "1"},
       "--lat cannot be used with --sites (the sites file gives the points)"},
      {{"--region", "0,0,1,1", "--cell", "1", "--radius", "1", "--lon", "1"},
       "--lon cannot be used with --region (the grid gives the points)"},
      {{"--sites", "s", "--map", "m.svg"},
       "--map cannot be used with --sites (a map shows the passes over one point or a "
       "region's cells; --format kml gives every site's passes for a globe viewer)"},
      {{"--lat", "1", "--lon", "2", "--radius", "3", "--map", "m.svg", "--map-figure", "passes"},
       "--map-figure needs --region (it chooses the figure a region's cells are coloured by, "
       "on the --map heat map and in --format kml)"},
      {{"--sites", "s", "--stats", "--format", "kml"},
       "--format kml cannot be used with --stats (the figures are written as csv, json)"},
      {{"--region", "0,0,4,4", "--cell", "1", "--radius", "3", "--map", "m.svg", "--shard", "1/2"},
       "--map cannot be used with --shard (a region's cells are coloured against the whole "
       "grid's range; draw the whole region in one run)"},
      {{"--region", "0,0,4,4", "--cell", "1", "--radius", "3", "--format", "kml", "--shard", "2/2"},
       "--format kml cannot be used with --shard (a region's cells are coloured against the "
       "whole grid's range; draw the whole region in one run)"},
      {{"--region", "-90,-180,90,180", "--cell", "0.25", "--radius", "3", "--map", "m.svg"},
       "--map: --region with --cell 0.25 makes 1036800 cells; at most 300000 are drawn (use a "
       "larger cell or a smaller region)"},
      {{"--sites", "s", "--stats", "--format", "geojson"},
       "--format geojson cannot be used with --stats (the figures are written as csv, json)"},
      {{"--lat", "1", "--lon", "2", "--radius", "3", "--stats"},
       "--stats needs --sites or --region"},
      {{"--lat", "1", "--lon", "2", "--radius", "3", "--shard", "1/2"},
       "--shard needs --sites or --region"},
      {{"--lat", "1", "--lon", "2", "--radius", "3", "--cell", "1"}, "--cell needs --region"},
      {{"--sites", "s", "--radius", "3", "--cell", "1"}, "--cell needs --region"},
      {{"--region", "0,0,1,1", "--radius", "3"},
       "--region needs --cell DEG, the size of the grid's cells"},
      {{"--region", "0,0,1,1", "--cell", "1"}, "missing --radius"},
      {{"--sites", "s", "--stats", "--format", "ics"},
       "--format ics cannot be used with --stats (the figures are written as csv, json)"},
      {{"--region", "0,0,1,1", "--cell", "1", "--radius", "3", "--format", "text"},
       "--format text cannot be used with --region (the figures are written as csv, json, "
       "geojson, kml)"},
      {{"--region", "0,0,1", "--cell", "1", "--radius", "3"},
       "--region: '0,0,1' is not SOUTH,WEST,NORTH,EAST (four numbers of degrees, such as "
       "20,-90,40,-70)"},
      {{"--region", "0,0,1,1,", "--cell", "1", "--radius", "3"},
       "--region: '0,0,1,1,' is not SOUTH,WEST,NORTH,EAST (four numbers of degrees, such as "
       "20,-90,40,-70)"},
      {{"--region", "0,0,1,1x", "--cell", "1", "--radius", "3"},
       "--region: '0,0,1,1x' is not SOUTH,WEST,NORTH,EAST (four numbers of degrees, such as "
       "20,-90,40,-70)"},
      {{"--region", "5,0,1,1", "--cell", "1", "--radius", "3"},
       "--region: SOUTH 5 is not below NORTH 1"},
      {{"--region", "0,0,1,1", "--cell", "nan", "--radius", "3"},
       "--cell: 'nan' is not a number of degrees"},
      {{"--region", "0,0,1,1", "--cell", "0", "--radius", "3"},
       "--cell: 0 is not a cell size above 0 degrees"},
      {{"--region", "-90,-180,90,180", "--cell", "0.01", "--radius", "3"},
       "--region with --cell 0.01 makes 648000000 cells; at most 10000000 are searched in one "
       "run (use a larger cell or a smaller region)"},
      {{"--sites", "s", "--threads", "0"}, "--threads: '0' is not a whole number from 1 to 4096"},
      {{"--sites", "s", "--threads", "-2"}, "--threads: '-2' is not a whole number from 1 to 4096"},
      {{"--sites", "s", "--threads", "4097"},
       "--threads: '4097' is not a whole number from 1 to 4096"},
      {{"--sites", "s", "--shard", "3/2"},
       "--shard: '3/2' is not K/N with 1 <= K <= N <= 1000000 (such as 2/8)"},
      {{"--sites", "s", "--shard", "0/2"},
       "--shard: '0/2' is not K/N with 1 <= K <= N <= 1000000 (such as 2/8)"},
      {{"--sites", "s", "--shard", "2"},
       "--shard: '2' is not K/N with 1 <= K <= N <= 1000000 (such as 2/8)"},
      {{"--sites", ""}, "--sites: the file name is empty"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.message);
    std::vector<std::string> args = dates;
    args.insert(args.end(), row.args.begin(), row.args.end());
    OverflightsArgs o;
    std::string error;
    EXPECT_EQ(parse(args, &o, &error), ArgsOutcome::kBadUsage);
    EXPECT_EQ(error, row.message);
  }
}

// The progress bar the command line draws on a terminal while a map or a run goes on.
TEST(OverflightsProgress, BarTextShowsTheShareDone) {
  EXPECT_EQ(progressBarText(0, 10, 4), "map [    ]   0%");
  EXPECT_EQ(progressBarText(5, 10, 4), "map [##  ]  50%");
  EXPECT_EQ(progressBarText(12, 10, 4), "map [####] 100%");
  EXPECT_EQ(progressBarText(0, 0, 4), "map [####] 100%");
}

TEST(ProgressBar, TimeLeftIsTheRateSoFarRoundedUp) {
  struct Row {
    double elapsed;
    std::int64_t done, total;
    const char *text;
  };
  const Row rows[] = {
      {5.0, 0, 10, ""},                      // no rate yet
      {5.0, 10, 10, ""},                     // done
      {5.0, 12, 10, ""},                     // past the end
      {2.0, 1, 10, "about 18 s left"},       // 2 s an item, 9 left
      {0.001, 999, 1000, "about 1 s left"},  // never "0 s" before the end
      {30.0, 1, 2, "about 30 s left"},
      {60.0, 1, 2, "about 1 min left"},
      {61.0, 1, 2, "about 2 min left"},  // minutes rounded up
      {3600.0, 1, 3, "about 2 h 00 min left"},
      {3.0, 1, 100001, "about 83 h 20 min left"},
      {3.0, 1, 1000000000, ""},  // beyond any estimate worth showing
      {NAN, 1, 2, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(timeLeftText(row.elapsed, row.done, row.total), row.text);
  }
}

}  // namespace
