// BNDcheckBoundArgs: BNDspatialBound's initial values and argument checks.
//
// Given:    swathWidth, minLat, maxLat, minLon, maxLon   as for BNDspatialBound
// Returned: the four limits -999, the two wraps 999.
// Status:   BND_OK, or the first failing check: BND_NEGATIVE_WIDTH (swathWidth < 0),
//           BND_LAT_MIN_ABOVE_MAX (minLat > maxLat), BND_LON_MIN_ABOVE_MAX (minLon >
//           maxLon). With a NaN input none of them is true.
// Calls:    nothing.
#include "swath_model.h"

namespace {
// Initial values of the outputs: limits no longitude can lie between, wraps none exceeds.
constexpr float kNoLimit = -999.0f;
constexpr float kNoWrap = 999.0f;
}  // namespace

int BNDcheckBoundArgs(float *ascLower, float *ascUpper, float *descLower, float *descUpper,
                      float *ascWrap, float *descWrap, float swathWidth, float minLat, float maxLat,
                      float minLon, float maxLon) {
  *ascLower = kNoLimit;
  *ascUpper = kNoLimit;
  *descLower = kNoLimit;
  *descUpper = kNoLimit;
  *ascWrap = kNoWrap;
  *descWrap = kNoWrap;
  if (swathWidth < 0.0f) {
    return BND_NEGATIVE_WIDTH;
  }
  if (minLat > maxLat) {
    return BND_LAT_MIN_ABOVE_MAX;
  }
  if (minLon > maxLon) {
    return BND_LON_MIN_ABOVE_MAX;
  }
  return BND_OK;
}
