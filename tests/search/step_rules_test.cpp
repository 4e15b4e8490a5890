// The step table's rows (storeStepRow) and the cover test on them (hitValue) at the limits
// themselves: a longitude on a limit the bounds gave covers, because the row widens every
// limit by 0.0001 degree; a longitude on a widened limit does not, because every comparison
// is strict. Both for the ordinary limits and for the wraps.
#include <gtest/gtest.h>

#include <string>

#include "pass_search.h"

namespace {

// The ascending interval 10 .. 20 with a wrap at 170 (its lower part came back from -180),
// the descending interval -20 .. -10 with a wrap at 160.
constexpr StepBounds kBounds = {10.0f, 20.0f, -20.0f, -10.0f, 170.0f, 160.0f};

// A limit widened as the table widens it: by 0.0001 degree in double, stored single.
float widenedBy(float limit, double by) {
  return static_cast<float>(static_cast<double>(limit) + by);
}

TEST(StepRules, ALongitudeOnABoundsLimitCoversAndOneOnAWidenedLimitDoesNot) {
  StepRow row{};
  storeStepRow(&row, kBounds, 3);
  EXPECT_EQ(row.range, 60.0f);
  // The widened limits lie beyond the bounds' own, each by the one rounding of the double.
  EXPECT_EQ(row.ascLower, widenedBy(10.0f, -0.0001));
  EXPECT_EQ(row.ascUpper, widenedBy(20.0f, 0.0001));
  EXPECT_EQ(row.descLower, widenedBy(-20.0f, -0.0001));
  EXPECT_EQ(row.descUpper, widenedBy(-10.0f, 0.0001));
  EXPECT_EQ(row.ascWrap, widenedBy(170.0f, -0.0001));
  EXPECT_EQ(row.descWrap, widenedBy(160.0f, -0.0001));

  const struct {
    const char *what;
    float lonMaxLat;
    int hit;
  } rows[] = {
      {"ascending lower limit of the bounds", 10.0f, 1},
      {"widened ascending lower limit", row.ascLower, 0},
      {"ascending upper limit of the bounds", 20.0f, 1},
      {"widened ascending upper limit", row.ascUpper, 0},
      {"descending lower limit of the bounds", -20.0f, 2},
      {"widened descending lower limit", row.descLower, 0},
      {"descending upper limit of the bounds", -10.0f, 2},
      {"widened descending upper limit", row.descUpper, 0},
      {"descending wrap of the bounds", 160.0f, 2},
      {"widened descending wrap", row.descWrap, 0},
      {"ascending wrap of the bounds, above the descending wrap", 170.0f, 3},
      {"widened ascending wrap, above the descending wrap", row.ascWrap, 2},
      {"180", 180.0f, 3},
  };
  for (const auto &r : rows) {
    EXPECT_EQ(hitValue(row, r.lonMaxLat), r.hit) << r.what << " (" << r.lonMaxLat << ")";
  }
}

TEST(StepRules, AWrapTheBoundsLeftAt999NeverCovers) {
  const StepBounds bounds = {10.0f, 20.0f, -20.0f, -10.0f, 999.0f, 999.0f};
  StepRow row{};
  storeStepRow(&row, bounds, 1);
  EXPECT_EQ(row.ascWrap, widenedBy(999.0f, -0.0001));
  for (float lonMaxLat : {180.0f, -180.0f, 0.0f, 179.9999f}) {
    EXPECT_EQ(hitValue(row, lonMaxLat), 0) << lonMaxLat;
  }
}

}  // namespace
