// What the band search does differently from the point search: its box, its words and the
// module name in its messages. The shared rules are pinned by search_rules_test.cpp.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "bnd_swath.h"
#include "finder.h"
#include "search_fakes.h"

namespace {

// Runs locatePasses against fakes that supply the swath bounds and orbit longitudes, and checks
// the calls it makes, the records it returns and the text it prints. A test resets the fakes,
// loads one bounds entry per 20 km step and the orbit longitude where it needs them, then goes
// through search, or through a child process where the run may end the program. The fakes are
// shared state, so every table row resets them again before it sets its own values.
constexpr float kNone = 999.0f;

struct Found {
  int rangeKm;
  std::string segment;
  std::string direction;
};

// Searches the single orbit 1000 and copies the returned linked list into values. The caller owns
// the records, so each is deleted here once its fields are copied.
std::vector<Found> search(float radius, float lat, float lon) {
  int first = 1000;
  int last = 1000;
  OverflightRecord *head = nullptr;
  fakes::captureStdout([&] { head = locatePasses(&radius, &first, &last, lat, lon); });
  std::vector<Found> found;
  while (head != nullptr) {
    found.push_back({head->rangeKm, head->segment, head->direction});
    // The link must be read before the record that holds it is deleted.
    OverflightRecord *next = head->next;
    delete head;
    head = next;
  }
  return found;
}

// Masks source line numbers, so that edits which move a message's line do not break the expected
// texts.
std::string maskLines(const std::string &text) {
  return std::regex_replace(text, std::regex("line [0-9]+,"), "line #,");
}

class BandSearchRules : public ::testing::Test {
 protected:
  void SetUp() override { fakes::reset(); }
};

TEST_F(BandSearchRules, EveryStepAsksForTheBandAroundTheLongitudeUnnormalised) {
  struct Row {
    float lat, lon, minLon, maxLon;
  };
  // The longitudes are the given one minus and plus 5 degrees: 178 gives 173 and 183, which must
  // not be wrapped to -177.
  const Row rows[] = {{30.5f, -80.5f, -85.5f, -75.5f},
                      {80.0f, 178.0f, 173.0f, 183.0f},
                      {-10.0f, -358.0f, -363.0f, -353.0f}};
  for (const Row &row : rows) {
    fakes::reset();
    search(60.0f, row.lat, row.lon);
    ASSERT_EQ(fakes::boundsCalls.size(), 3u);
    for (std::size_t k = 1; k <= 3; ++k) {
      const fakes::BoundsCall &call = fakes::boundsCalls[k - 1];
      EXPECT_EQ(call.fileName, "spa_model_params.dat");
      // The width is the full swath, twice the step's radius: 40, 80 and 120 km for steps of 20,
      // 40 and 60 km.
      EXPECT_EQ(call.width, 40.0f * static_cast<float>(k));
      EXPECT_EQ(call.minLat, kova::mission::kBandMinLat);
      EXPECT_EQ(call.maxLat, kova::mission::kBandMaxLat);
      EXPECT_EQ(call.minLon, row.minLon) << row.lon;
      EXPECT_EQ(call.maxLon, row.maxLon) << row.lon;
    }
  }
}

TEST_F(BandSearchRules, BandWordsAndTheFixedDirectionsOfTheGivenLatitude) {
  const std::vector<fakes::Bounds> nested = {{BND_OK, 10.0f, 12.0f, -12.0f, -10.0f, kNone, kNone},
                                             {BND_OK, 9.0f, 13.0f, -13.0f, -9.0f, kNone, kNone}};
  struct Row {
    float orbitLon, lat;
    int rangeKm;
    const char *segment;
    const char *direction;
  };
  const Row rows[] = {
      {11.0f, 30.0f, 20, "ascend    ", "--"},
      {-11.0f, 30.0f, 20, "descend   ", "--"},
      {12.5f, 30.0f, 40, "ascend    ", "SE"},
      {9.5f, 30.0f, 40, "ascend    ", "NW"},
      {-9.5f, 30.0f, 40, "descend   ", "NE"},
      {-12.5f, 30.0f, 40, "descend   ", "SW"},
      // a given latitude of 80 does not move the box but fixes the directions
      {9.5f, 80.0f, 40, "ascend    ", "SE"},
      {-9.5f, 80.0f, 40, "descend   ", "SW"},
      {11.0f, 80.0f, 20, "ascend    ", "--"},
      {12.5f, -40.0f, 40, "ascend    ", "NW"},
      {-12.5f, -40.0f, 40, "descend   ", "NE"},
  };
  for (const Row &row : rows) {
    fakes::reset();
    fakes::bounds = nested;
    fakes::longitudes = {row.orbitLon};
    const std::vector<Found> found = search(40.0f, row.lat, 0.0f);
    ASSERT_EQ(found.size(), 1u) << row.orbitLon;
    EXPECT_EQ(found[0].rangeKm, row.rangeKm) << row.orbitLon;
    EXPECT_EQ(found[0].segment, row.segment) << row.orbitLon;
    EXPECT_EQ(found[0].direction, row.direction) << row.orbitLon << " at " << row.lat;
  }
}

TEST_F(BandSearchRules, MessagesNameTheBandSearchAndItsBox) {
  struct Row {
    int status;
    const char *message;
  };
  const Row rows[] = {
      {BND_DEFAULT_PARAMS, ""},  // the warning, then the run goes on
      {BND_LAT_MIN_ABOVE_MAX,
       "\n\nERROR in file locateBandPasses, line #, returned from call"
       "\nto BNDspatialBound. Min > Max Latitude.\nMin lat = 24.000000,  Max lat = 37.000000\n\n"},
      {BND_LON_MIN_ABOVE_MAX,
       "\n\nERROR in file locateBandPasses, line #, returned from call"
       "\nto BNDspatialBound. Min > Max Longitude.\nMin lon = 173.000000,  Max lon = "
       "183.000000\n\n"},
      {BND_BOX_OUTSIDE_SWATH,
       "\n\nERROR in file locateBandPasses, line #, returned from call"
       "\nto BNDspatialBound. Box N or S of swath boundaries.\n\n"},
  };
  for (const Row &row : rows) {
    fakes::reset();
    fakes::bounds = {{row.status, 0.0f, 0.0f, 0.0f, 0.0f, kNone, kNone}};
    const fakes::ChildResult result = fakes::runInChild([] {
      float radius = 20.0f;
      int first = 800;
      int last = 800;
      locatePasses(&radius, &first, &last, 30.0f, 178.0f);
    });
    if (row.status == BND_DEFAULT_PARAMS) {
      EXPECT_EQ(result.exitStatus, 0);
      EXPECT_EQ(maskLines(result.output),
                "\n\nWARNING in file locateBandPasses, line #, returned from call"
                "\nto BNDspatialBound. Using default model parameters.\n\n");
      continue;
    }
    EXPECT_EQ(result.exitStatus, 1) << row.status;
    EXPECT_EQ(maskLines(result.output), row.message);
  }
}

TEST_F(BandSearchRules, EqualUpperLimitsPutTheBandInTheLowerMargin) {
  const std::vector<fakes::Bounds> steps = {{BND_OK, 10.0f, 12.0f, -12.0f, -10.0f, kNone, kNone},
                                            {BND_OK, 9.0f, 13.0f, -13.0f, -8.0f, kNone, kNone},
                                            {BND_OK, 8.0f, 13.0f, -14.0f, -8.0f, kNone, kNone}};
  const float lons[] = {8.5f, -13.5f};
  const char *expected[] = {"NW", "SW"};
  for (int r = 0; r < 2; ++r) {
    fakes::reset();
    fakes::bounds = steps;
    fakes::longitudes = {lons[r]};
    const std::vector<Found> found = search(60.0f, 30.0f, 0.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rangeKm, 60);
    EXPECT_EQ(found[0].direction, expected[r]) << lons[r];
  }
}

}  // namespace
