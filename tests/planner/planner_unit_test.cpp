// The planner's own rules: strict reading of dates, numbers and options; the rounding of the
// search's crossing instant to the second across a leap second; and the ground-track model of
// the map against the search's own findings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "overflights.h"
#include "qtk_time.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

namespace fs = std::filesystem;

TEST(PlannerParsing, DatesAreReadOnlyAsCalendarDaysInTheExtendedForm) {
  struct Row {
    const char *text;
    bool ok;
    int year;
    unsigned month, day;
  };
  const Row rows[] = {
      {"2011-11-15", true, 2011, 11, 15},
      {"1997-12-07", true, 1997, 12, 7},
      {"2012-02-29", true, 2012, 2, 29},
      {"2000-02-29", true, 2000, 2, 29},
      {"2011-12-31", true, 2011, 12, 31},
      {"2011-02-29", false, 0, 0, 0},
      {"2100-02-29", false, 0, 0, 0},
      {"2011-04-31", false, 0, 0, 0},
      {"2011-00-10", false, 0, 0, 0},
      {"2011-13-10", false, 0, 0, 0},
      {"2011-11-00", false, 0, 0, 0},
      {"2011-11-15x", false, 0, 0, 0},
      {"2011-11-5", false, 0, 0, 0},
      {"2011/11/15", false, 0, 0, 0},
      {" 2011-11-15", false, 0, 0, 0},
      {"20111115", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"+011-11-15", false, 0, 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    const std::optional<date::year_month_day> day = kova::parseIsoDate(row.text);
    EXPECT_EQ(day.has_value(), row.ok);
    if (day) {
      EXPECT_EQ(static_cast<int>(day->year()), row.year);
      EXPECT_EQ(static_cast<unsigned>(day->month()), row.month);
      EXPECT_EQ(static_cast<unsigned>(day->day()), row.day);
    }
  }
}

TEST(PlannerParsing, NumbersAreWholeDecimalsWithoutTrailingCharacters) {
  struct Row {
    const char *text;
    bool ok;
    double value;
  };
  const Row rows[] = {
      {"30.5", true, 30.5}, {"-80.5", true, -80.5}, {"+780", true, 780.0},  {".5", true, 0.5},
      {"5.", true, 5.0},    {"1e2", true, 100.0},   {"2.5E-1", true, 0.25}, {"0", true, 0.0},
      {"-0", true, -0.0},   {"30.5x", false, 0},    {"780km", false, 0},    {"", false, 0},
      {"-", false, 0},      {".", false, 0},        {"1e", false, 0},       {"1e+", false, 0},
      {" 30", false, 0},    {"30 ", false, 0},      {"0x1A", false, 0},     {"nan", false, 0},
      {"inf", false, 0},    {"1,5", false, 0},      {"--5", false, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    double value = 12345.0;
    EXPECT_EQ(kova::parseStrictReal(row.text, &value), row.ok);
    EXPECT_EQ(value, row.ok ? row.value : 12345.0);
  }
}

// The machine formats' reals: the shortest decimal that reads back as the same value of its
// own precision. A float printed through a double would carry the float's binary noise
// (-49.0666f is -49.06660079956055 as a double).
TEST(PlannerOutput, RealsAreTheShortestTextOfTheirOwnPrecision) {
  const struct {
    float value;
    const char *text;
  } floats[] = {
      {-49.0666f, "-49.0666"}, {-80.5f, "-80.5"}, {0.1f, "0.1"},
      {179.9999f, "179.9999"}, {-180.0f, "-180"}, {1e-7f, "1e-07"},
  };
  for (const auto &row : floats) {
    const std::string text = shortestReal(row.value);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), row.value) << text;
  }
  const struct {
    double value;
    const char *text;
  } doubles[] = {
      {static_cast<double>(-49.0666f), "-49.06660079956055"},
      {0.1, "0.1"},
      {597196543.25, "597196543.25"},
      {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const auto &row : doubles) {
    const std::string text = shortestReal(row.value);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), row.value) << text;
  }
}

ArgsOutcome parse(std::vector<std::string> args, OverflightsArgs *options, std::string *error) {
  args.insert(args.begin(), "overflights");
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return parseOverflightsArgs(static_cast<int>(args.size()), argv.data(), options, error);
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

// The leap-second table of the source tree, for the time conversions.
class PlannerTime : public ::testing::Test {
 protected:
  void SetUp() override { setenv("NDCFILES", KOVA_SOURCE_DIR "/data", 1); }
};

double taiOf(const char *utc) {
  double tai = 0.0;
  EXPECT_EQ(QTK_TD_UTCtoTAI(utc, &tai), TIME_OK) << utc;
  return tai;
}

TEST_F(PlannerTime, IsoTextRoundsToTheNearestSecondAcrossALeapSecond) {
  struct Row {
    const char *utc;  // the instant
    const char *iso;  // expected
  };
  const Row rows[] = {
      {"2011-11-15T03:40:03.499999Z", "2011-11-15T03:40:03Z"},
      {"2011-11-15T03:40:03.500000Z", "2011-11-15T03:40:04Z"},
      {"2011-12-31T23:59:59.600000Z", "2012-01-01T00:00:00Z"},
      {"2012-06-30T23:59:59.500000Z", "2012-06-30T23:59:60Z"},
      {"2012-06-30T23:59:60.250000Z", "2012-06-30T23:59:60Z"},
      {"2012-06-30T23:59:60.500000Z", "2012-07-01T00:00:00Z"},
      {"2012-07-01T00:00:00.400000Z", "2012-07-01T00:00:00Z"},
  };
  const auto table = kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
  ASSERT_EQ(table->status(), TIME_OK);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.utc);
    std::string iso;
    EXPECT_EQ(kova::isoUtcFromTai(*table, taiOf(row.utc), &iso), TIME_OK);
    EXPECT_EQ(iso, row.iso);
  }
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  std::string untouched = "x";
  EXPECT_NE(kova::isoUtcFromTai(*missing, 600000000.0, &untouched), TIME_OK);
  EXPECT_EQ(untouched, "x");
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
