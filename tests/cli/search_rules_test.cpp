// The point search's own rules, against stand-in bounds, orbits and time conversion:
// radius to steps, the step table and its widening, the clamps, the refinement toward the
// narrowest covering step, segment and direction words, the relative longitude, the
// rounding of the texts to the minute, and the messages of every failure.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "bnd_swath.h"
#include "finder.h"
#include "qtk_time.h"
#include "search_fakes.h"

namespace {

constexpr float kNone = 999.0f;  // a wrap that never matches

// TaiSeconds (with TAI-UTC taken as 0 by the stand-in) of a UTC calendar instant.
double taiOf(int year, int month, int day, int hour, int minute, double second) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  const double unixSeconds = static_cast<double>(timegm(&parts));
  return unixSeconds - 725846400.0 + second;
}

// A copy of one record, so that the list can be freed before anything is checked. The texts keep
// their padding: "Ascending " has a trailing space to match the length of "Descending", and the
// direction is two spaces when the point is in the narrowest swath.
struct Found {
  int orbit;
  int rangeKm;
  std::string segment;
  std::string direction;
  std::string utText;
  std::string lmstText;
};

// Runs the search and returns its records (freeing them), with its output in *out.
std::vector<Found> search(float radius, int first, int last, float lat, float lon,
                          std::string *out = nullptr, float *radiusBack = nullptr) {
  OverflightRecord *head = nullptr;
  const std::string printed =
      fakes::captureStdout([&] { head = locatePasses(&radius, &first, &last, lat, lon); });
  if (out != nullptr) {
    *out = printed;
  }
  if (radiusBack != nullptr) {
    *radiusBack = radius;
  }
  std::vector<Found> found;
  while (head != nullptr) {
    found.push_back(
        {head->orbit, head->rangeKm, head->segment, head->direction, head->utText, head->lmstText});
    OverflightRecord *next = head->next;
    delete head;
    head = next;
  }
  return found;
}

class SearchRules : public ::testing::Test {
 protected:
  void SetUp() override { fakes::reset(); }
};

TEST_F(SearchRules, RadiusRoundsToTwentyKilometreStepsFromOneToForty) {
  struct Row {
    float radius;
    float expectedRadius;
    std::size_t expectedSteps;
  };
  const Row rows[] = {{0.0f, 20.0f, 1},     {9.9f, 20.0f, 1},    {29.9f, 20.0f, 1},
                      {30.0f, 40.0f, 2},    {49.9f, 40.0f, 2},   {780.0f, 780.0f, 39},
                      {790.0f, 800.0f, 40}, {800.0f, 800.0f, 40}};
  for (const Row &row : rows) {
    fakes::reset();
    float back = 0.0f;
    search(row.radius, 200, 201, 10.0f, 20.0f, nullptr, &back);
    EXPECT_EQ(back, row.expectedRadius) << "radius " << row.radius;
    ASSERT_EQ(fakes::boundsCalls.size(), row.expectedSteps) << "radius " << row.radius;
    for (std::size_t k = 1; k <= row.expectedSteps; ++k) {
      const fakes::BoundsCall &call = fakes::boundsCalls[k - 1];
      EXPECT_EQ(call.fileName, "spa_model_params.dat");
      EXPECT_EQ(call.width, static_cast<float>(40.0 * static_cast<double>(k)));
      EXPECT_EQ(call.minLat, 10.0f);
      EXPECT_EQ(call.maxLat, 10.0f);
      EXPECT_EQ(call.minLon, 20.0f);
      EXPECT_EQ(call.maxLon, 20.0f);
    }
  }
}

TEST_F(SearchRules, OrbitRangeIsClampedToTheSearchedOrbits) {
  struct Row {
    int first, last, expectedFirst, expectedLast;
  };
  const Row rows[] = {
      {100, 200, 158, 200},           {-5, 160, 158, 160},  {150000, 160000, 100000, 100000},
      {99990, 120000, 99990, 100000}, {500, 400, 500, 516}, {300, 100, 300, 316}};
  for (const Row &row : rows) {
    fakes::reset();
    float radius = 20.0f;
    int first = row.first;
    int last = row.last;
    fakes::captureStdout([&] { locatePasses(&radius, &first, &last, 0.0f, 0.0f); });
    EXPECT_EQ(first, row.expectedFirst) << row.first << ".." << row.last;
    EXPECT_EQ(last, row.expectedLast) << row.first << ".." << row.last;
    EXPECT_EQ(fakes::requestedFirst, row.expectedFirst);
    EXPECT_EQ(fakes::requestedLast, row.expectedLast);
  }
}

// Three steps with nested limits: ascending (10, 12), (9, 13), (8, 14); descending
// (-12, -10), (-13, -9), (-14, -8).
const std::vector<fakes::Bounds> kNested = {{BND_OK, 10.0f, 12.0f, -12.0f, -10.0f, kNone, kNone},
                                            {BND_OK, 9.0f, 13.0f, -13.0f, -9.0f, kNone, kNone},
                                            {BND_OK, 8.0f, 14.0f, -14.0f, -8.0f, kNone, kNone}};

struct CoverRow {
  float lon;    // the orbit's maximum-latitude longitude
  float lat;    // the point's latitude
  int rangeKm;  // 0: no record
  const char *segment;
  const char *direction;
};

void expectCover(const std::vector<fakes::Bounds> &steps, const CoverRow *rows, std::size_t n) {
  for (std::size_t r = 0; r < n; ++r) {
    const CoverRow &row = rows[r];
    fakes::reset();
    fakes::bounds = steps;
    fakes::longitudes = {row.lon};
    // 20 km per row makes the search ask for exactly the steps supplied: three rows give a radius
    // of 60 km.
    const std::vector<Found> found =
        search(20.0f * static_cast<float>(steps.size()), 1000, 1000, row.lat, 0.0f);
    if (row.rangeKm == 0) {
      EXPECT_TRUE(found.empty()) << "L = " << row.lon;
      continue;
    }
    // A failed assertion leaves this helper, so the remaining rows are skipped, but the calling
    // test goes on.
    ASSERT_EQ(found.size(), 1u) << "L = " << row.lon;
    EXPECT_EQ(found[0].orbit, 1000);
    EXPECT_EQ(found[0].rangeKm, row.rangeKm) << "L = " << row.lon;
    EXPECT_EQ(found[0].segment, row.segment) << "L = " << row.lon;
    EXPECT_EQ(found[0].direction, row.direction) << "L = " << row.lon << ", lat " << row.lat;
  }
}

TEST_F(SearchRules, NarrowestCoveringStepGivesRangeSegmentAndDirection) {
  const CoverRow rows[] = {
      {11.0f, 0.0f, 20, "Ascending ", "  "},  // inside the 20 km swath
      {12.5f, 0.0f, 40, "Ascending ", "SE"},  // upper margin of step 2
      {9.5f, 0.0f, 40, "Ascending ", "NW"},   // lower margin of step 2
      {13.5f, 0.0f, 60, "Ascending ", "SE"},  // widest step only, upper margin
      {8.5f, 0.0f, 60, "Ascending ", "NW"},
      {-8.5f, 0.0f, 60, "Descending", "NE"},  // descending upper margin
      {-13.5f, 0.0f, 60, "Descending", "SW"},
      {-11.0f, 0.0f, 20, "Descending", "  "},
      {14.00005f, 0.0f, 60, "Ascending ", "SE"},  // within the 0.0001 widening of 14
      {7.99995f, 0.0f, 60, "Ascending ", "NW"},
      {14.0002f, 0.0f, 0, "", ""},  // beyond the widening
      {0.0f, 0.0f, 0, "", ""},
      {50.0f, 0.0f, 0, "", ""},
      // Beyond 35 degrees the track lies toward the equator, except within 20 km.
      {9.5f, 35.5f, 40, "Ascending ", "SE"},
      {12.5f, -35.5f, 40, "Ascending ", "NW"},
      {-13.5f, -35.5f, 60, "Descending", "NE"},
      {-8.5f, 35.5f, 60, "Descending", "SW"},
      {11.0f, 35.5f, 20, "Ascending ", "  "},
      {-11.0f, -35.5f, 20, "Descending", "  "},
      {12.5f, 35.0f, 40, "Ascending ", "SE"},  // 35 itself is not beyond
      {9.5f, 35.0f, 40, "Ascending ", "NW"},
  };
  expectCover(kNested, rows, sizeof rows / sizeof rows[0]);
}

TEST_F(SearchRules, PassCoveredOnBothSegmentsIsDescending) {
  // Ascending and descending intervals overlap around 0 at every step.
  const std::vector<fakes::Bounds> overlapping = {{BND_OK, -1.0f, 1.0f, -1.0f, 1.0f, kNone, kNone},
                                                  {BND_OK, -2.0f, 2.0f, -2.0f, 2.0f, kNone, kNone}};
  const CoverRow rows[] = {
      {0.0f, 0.0f, 20, "Descending", "  "},
      {1.5f, 0.0f, 40, "Descending", "NE"},
      {-1.5f, 0.0f, 40, "Descending", "SW"},
  };
  expectCover(overlapping, rows, sizeof rows / sizeof rows[0]);
}

TEST_F(SearchRules, NarrowerStepCoveringOnlyOneSegmentDecidesTheSegment) {
  // At step 2 both segments cover 0.5; at step 1 only the ascending one.
  const std::vector<fakes::Bounds> steps = {{BND_OK, 0.0f, 1.0f, 5.0f, 6.0f, kNone, kNone},
                                            {BND_OK, -1.0f, 2.0f, -1.0f, 2.0f, kNone, kNone}};
  const CoverRow rows[] = {{0.5f, 0.0f, 20, "Ascending ", "  "}};
  expectCover(steps, rows, 1);
}

TEST_F(SearchRules, EqualUpperLimitsPutThePointInTheLowerMargin) {
  // From step 2 on the upper limits stop moving (that swath edge no longer reaches the
  // point's latitude): step 2 and step 3 share the upper limits 13 and -8.
  const std::vector<fakes::Bounds> steps = {{BND_OK, 10.0f, 12.0f, -12.0f, -10.0f, kNone, kNone},
                                            {BND_OK, 9.0f, 13.0f, -13.0f, -8.0f, kNone, kNone},
                                            {BND_OK, 8.0f, 13.0f, -14.0f, -8.0f, kNone, kNone}};
  const CoverRow rows[] = {
      {8.5f, 0.0f, 60, "Ascending ", "NW"},
      {-13.5f, 0.0f, 60, "Descending", "SW"},
  };
  expectCover(steps, rows, sizeof rows / sizeof rows[0]);
}

TEST_F(SearchRules, UpperLimitsWrappedAcrossTheAntimeridian) {
  // Step 3's interval 174 .. 181 comes as (-186, -179) with the wrap value 174; step 2's
  // is (175, 179) and step 1's (176, 178). First on the ascending segment, then the same
  // limits on the descending one.
  const std::vector<fakes::Bounds> ascending = {
      {BND_OK, 176.0f, 178.0f, 0.0f, 0.0f, kNone, kNone},
      {BND_OK, 175.0f, 179.0f, 0.0f, 0.0f, kNone, kNone},
      {BND_OK, -186.0f, -179.0f, 0.0f, 0.0f, 174.0f, kNone}};
  // -179.5 is the same meridian as 180.5 and so lies within 174 .. 181, while -178 is 182 and
  // falls outside. Its margin must come out as the upper one although -179.5 is numerically below
  // step 2's lower limit of 175; a plain comparison would answer NW.
  const CoverRow ascRows[] = {
      {179.5f, 0.0f, 60, "Ascending ", "SE"},   // upper margin, east end
      {-179.5f, 0.0f, 60, "Ascending ", "SE"},  // upper margin, beyond +-180
      {174.5f, 0.0f, 60, "Ascending ", "NW"},   // lower margin, through the wrap value
      {177.0f, 0.0f, 20, "Ascending ", "  "},
      {-178.0f, 0.0f, 0, "", ""},
      {173.5f, 0.0f, 0, "", ""},
  };
  expectCover(ascending, ascRows, sizeof ascRows / sizeof ascRows[0]);

  // The segment not under test has limits of 0 and 0, which none of these longitudes can match.
  const std::vector<fakes::Bounds> descending = {
      {BND_OK, 0.0f, 0.0f, 176.0f, 178.0f, kNone, kNone},
      {BND_OK, 0.0f, 0.0f, 175.0f, 179.0f, kNone, kNone},
      {BND_OK, 0.0f, 0.0f, -186.0f, -179.0f, kNone, 174.0f}};
  const CoverRow descRows[] = {
      {179.5f, 0.0f, 60, "Descending", "NE"},
      {-179.5f, 0.0f, 60, "Descending", "NE"},
      {174.5f, 0.0f, 60, "Descending", "SW"},
  };
  expectCover(descending, descRows, sizeof descRows / sizeof descRows[0]);
}

TEST_F(SearchRules, ListRunsInOrbitOrderWithOneRecordPerCoveredOrbit) {
  fakes::bounds = kNested;
  // Against the nested limits, 11 is covered at 20 km, -8.5 at 60 and 12.5 at 40, while 50 and 0
  // are covered by no step. Orbits 301 and 304 therefore leave no record, and the list has no
  // placeholder for them.
  fakes::longitudes = {11.0f, 50.0f, -8.5f, 12.5f, 0.0f};
  const std::vector<Found> found = search(60.0f, 300, 304, 0.0f, 0.0f);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].orbit, 300);
  EXPECT_EQ(found[1].orbit, 302);
  EXPECT_EQ(found[2].orbit, 303);
  EXPECT_EQ(found[1].rangeKm, 60);
  EXPECT_EQ(found[2].rangeKm, 40);
}

TEST_F(SearchRules, RelativeLongitudeIsNormalisedIntoPlusMinus180) {
  struct Row {
    float pointLon, orbitLon, expected;
  };
  const Row rows[] = {{-100.0f, 90.0f, 170.0f},    {100.0f, -90.0f, -170.0f},
                      {-80.5f, 33.25f, -113.75f},  {350.0f, 170.0f, 180.0f},
                      {-350.0f, -170.0f, -180.0f}, {0.0f, 180.0f, -180.0f}};
  for (const Row &row : rows) {
    fakes::reset();
    // A step table that covers any longitude on the ascending segment.
    fakes::bounds = {{BND_OK, -200.0f, 200.0f, 500.0f, 500.0f, kNone, kNone}};
    fakes::longitudes = {row.orbitLon};
    search(20.0f, 400, 400, 0.0f, row.pointLon);
    ASSERT_EQ(fakes::relativeLongitudes.size(), 1u);
    EXPECT_EQ(fakes::relativeLongitudes[0], row.expected) << row.pointLon << " - " << row.orbitLon;
  }
}

TEST_F(SearchRules, CrossingTimesRoundToTheNearestMinute) {
  struct Row {
    double orbitTime;  // TaiSeconds (TAI-UTC 0 in the stand-in)
    float minutes;     // crossing-time polynomial's result
    float pointLon;
    const char *utText;
    const char *lmstText;
  };
  const Row rows[] = {
      {taiOf(2011, 11, 15, 12, 34, 29.9), 0.0f, 0.0f, "2011-11-15 12:34", "12:34"},
      {taiOf(2011, 11, 15, 12, 34, 30.0), 0.0f, 0.0f, "2011-11-15 12:35", "12:35"},
      {taiOf(2011, 12, 31, 23, 59, 45.0), 0.0f, 0.0f, "2012-01-01 00:00", "00:00"},
      {taiOf(2011, 12, 31, 23, 59, 29.0), 0.0f, 0.0f, "2011-12-31 23:59", "23:59"},
      // minutes after the orbit's time: 45.25 min = 2715 s, 10:45:15
      {taiOf(2011, 11, 15, 10, 0, 0.0), 45.25f, 0.0f, "2011-11-15 10:45", "10:45"},
      // 45.5 min = 2730 s, 10:45:30, rounds up
      {taiOf(2011, 11, 15, 10, 0, 0.0), 45.5f, 0.0f, "2011-11-15 10:46", "10:46"},
      // 80.5 degrees west: 19320 s = 5 h 22 min earlier, rounded from its own instant
      {taiOf(2011, 11, 15, 12, 0, 0.0), 0.0f, -80.5f, "2011-11-15 12:00", "06:38"},
      {taiOf(2011, 11, 15, 12, 0, 40.0), 0.0f, -80.5f, "2011-11-15 12:01", "06:39"},
      // local time of an eastern point crossing midnight
      {taiOf(2011, 11, 15, 20, 0, 0.0), 0.0f, 90.0f, "2011-11-15 20:00", "02:00"},
      // 360 and 0 give the same local clock time, one day apart
      {taiOf(2011, 11, 15, 20, 0, 0.0), 0.0f, 360.0f, "2011-11-15 20:00", "20:00"},
  };
  for (const Row &row : rows) {
    fakes::reset();
    fakes::bounds = {{BND_OK, -200.0f, 200.0f, 500.0f, 500.0f, kNone, kNone}};
    fakes::longitudes = {0.0f};
    fakes::times = {row.orbitTime};
    fakes::minutes = row.minutes;
    const std::vector<Found> found = search(20.0f, 500, 500, 0.0f, row.pointLon);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].utText, row.utText);
    EXPECT_EQ(found[0].lmstText, row.lmstText) << row.utText << " at " << row.pointLon;
  }
}

TEST_F(SearchRules, PredictedLeapSecondStatusCountsAsSuccess) {
  fakes::bounds = {{BND_OK, -200.0f, 200.0f, 500.0f, 500.0f, kNone, kNone}};
  fakes::longitudes = {0.0f};
  fakes::times = {taiOf(2011, 11, 15, 1, 2, 0.0)};
  fakes::timeStatus = TIME_PREDICTED_LEAPS;
  const std::vector<Found> found = search(20.0f, 600, 600, 0.0f, 0.0f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].utText, "2011-11-15 01:02");
}

// Output with every source line number replaced by "#".
std::string maskLines(const std::string &text) {
  // The pattern needs the word "line" and the comma, so other numbers in a message, such as an
  // unknown status code, are still compared.
  return std::regex_replace(text, std::regex("line [0-9]+,"), "line #,");
}

TEST_F(SearchRules, DefaultParametersWarningIsPrintedOncePerStep) {
  // The first two steps cover nothing and the third covers the orbit. The warning belongs to the
  // bounds call and not to a match, so three are expected.
  fakes::bounds = {{BND_DEFAULT_PARAMS, 500.0f, 500.0f, 500.0f, 500.0f, kNone, kNone},
                   {BND_DEFAULT_PARAMS, 500.0f, 500.0f, 500.0f, 500.0f, kNone, kNone},
                   {BND_DEFAULT_PARAMS, -200.0f, 200.0f, 500.0f, 500.0f, kNone, kNone}};
  fakes::longitudes = {5.0f};
  std::string out;
  const std::vector<Found> found = search(60.0f, 700, 700, 0.0f, 0.0f, &out);
  const std::string warning =
      "\n\nWARNING in file locatePasses, line #, returned from call"
      "\nto BNDspatialBound. Using default model parameters.\n\n";
  EXPECT_EQ(maskLines(out), warning + warning + warning);
  ASSERT_EQ(found.size(), 1u);  // the bounds are used as for status 0
  EXPECT_EQ(found[0].rangeKm, 60);
}

TEST_F(SearchRules, BoundsErrorsEndTheRunWithTheirMessages) {
  struct Row {
    int status;
    const char *message;
  };
  const Row rows[] = {
      {BND_NEGATIVE_WIDTH,
       "\n\nERROR in file locatePasses, line #, returned from call"
       "\nto BNDspatialBound. Negative swath width input.\nSwath width = 40.000000\n\n"},
      {BND_LAT_MIN_ABOVE_MAX,
       "\n\nERROR in file locatePasses, line #, returned from call"
       "\nto BNDspatialBound. Min > Max Latitude.\nMin lat = 12.500000,  Max lat = 12.500000\n\n"},
      {BND_LON_MIN_ABOVE_MAX,
       "\n\nERROR in file locatePasses, line #, returned from call"
       "\nto BNDspatialBound. Min > Max Longitude.\nMin lon = -80.500000,  Max lon = "
       "-80.500000\n\n"},
      {BND_BOX_OUTSIDE_SWATH,
       "\n\nERROR in file locatePasses, line #, returned from call"
       "\nto BNDspatialBound. Box N or S of swath boundaries.\n\n"},
      {52001,
       "\n\nERROR in file locatePasses, line #, returned from call"
       "\nto BNDspatialBound. Unknown error code = 52001\n\n"},
  };
  for (const Row &row : rows) {
    fakes::reset();
    fakes::bounds = {{row.status, 0.0f, 0.0f, 0.0f, 0.0f, kNone, kNone}};
    const fakes::ChildResult result = fakes::runInChild([] {
      float radius = 100.0f;
      int first = 800;
      int last = 810;
      locatePasses(&radius, &first, &last, 12.5f, -80.5f);
    });
    EXPECT_EQ(result.exitStatus, 1) << row.status;
    EXPECT_EQ(maskLines(result.output), row.message);
  }
}

TEST_F(SearchRules, BoundsErrorAtALaterStepComesAfterTheEarlierWarnings) {
  // The width of 80 in the expected text shows that the second step failed. The first step's
  // warning must still come out, and in front of the error, even though the run ends early.
  fakes::bounds = {{BND_DEFAULT_PARAMS, 0.0f, 0.0f, 0.0f, 0.0f, kNone, kNone},
                   {BND_NEGATIVE_WIDTH, 0.0f, 0.0f, 0.0f, 0.0f, kNone, kNone}};
  const fakes::ChildResult result = fakes::runInChild([] {
    float radius = 100.0f;
    int first = 800;
    int last = 810;
    locatePasses(&radius, &first, &last, 0.0f, 0.0f);
  });
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(maskLines(result.output),
            "\n\nWARNING in file locatePasses, line #, returned from call"
            "\nto BNDspatialBound. Using default model parameters.\n\n"
            "\n\nERROR in file locatePasses, line #, returned from call"
            "\nto BNDspatialBound. Negative swath width input.\nSwath width = 80.000000\n\n");
}

TEST_F(SearchRules, FailedTimeConversionEndsTheRunNamingTheInstant) {
  struct Row {
    double failing;  // the instant the stand-in refuses
    float pointLon;
    const char *value;
  };
  // Orbit time 1000000 s, crossing at +0 min: UT conversion of 1000030, local time of
  // 1000030 + 15 * 240 = 1003630 for a point at 15 degrees east.
  const Row rows[] = {{1000030.0, 15.0f, "1000030.000000"}, {1003630.0, 15.0f, "1003630.000000"}};
  for (const Row &row : rows) {
    fakes::reset();
    fakes::bounds = {{BND_OK, -200.0f, 200.0f, 500.0f, 500.0f, kNone, kNone}};
    fakes::longitudes = {0.0f, 0.0f};
    fakes::times = {1000000.0, 1000000.0};
    fakes::failingTai = row.failing;
    const float lon = row.pointLon;
    const fakes::ChildResult result = fakes::runInChild([lon] {
      float radius = 20.0f;
      int first = 900;
      int last = 901;
      locatePasses(&radius, &first, &last, 0.0f, lon);
    });
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(maskLines(result.output),
              std::string("\n\nERROR in file locatePasses, line #, when converting TAI"
                          "\ntime to UTCA format - TAI = ") +
                  row.value + "\n\n");
  }
}

TEST_F(SearchRules, RecordThatCannotBeAllocatedEndsTheRunWithAMessage) {
  fakes::bounds = {{BND_OK, -200.0f, 200.0f, 500.0f, 500.0f, kNone, kNone}};
  fakes::longitudes = {0.0f};
  const fakes::ChildResult result = fakes::runInChild([] {
    // Set inside the child, so the failing allocator never touches the test process.
    fakes::failAllocation = true;
    float radius = 20.0f;
    // A single covered orbit, so the number named in the message can only be 950.
    int first = 950;
    int last = 950;
    locatePasses(&radius, &first, &last, 0.0f, 0.0f);
  });
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(maskLines(result.output),
            "\n\nERROR in file locatePasses, line #, when allocating memory"
            "\nfor the overflight record of orbit 950 - out of memory\n\n");
}

}  // namespace
