// BNDlimitsFromOffsets: BNDspatialBound's limits for a box's longitudes, from the offsets of
// its latitudes and the swath's width.
//
// Given:    r1, r2        the offsets of BNDswathOffsets, degrees
//           minLon, maxLon  box longitudes, degrees, not normalised
// Returned: the six limits as BNDspatialBound returns them (wraps 999 where there is none)
// Notes:    Steps 12 to 15 of BNDspatialBound's geometry, in single precision: the limits,
//           each pair brought back into -180 .. 180 by its upper limit, and a lower limit
//           still below -180 giving its wrap.
// Calls:    nothing.
#include "swath_model.h"

namespace {

constexpr float kNoWrap = 999.0f;  // a wrap no longitude exceeds

// Brings a pair of limits back by one turn when its upper limit has left -180 .. 180.
void normalisePair(float *lower, float *upper) {
  if (*upper < -180.0f) {
    *lower = *lower + 360.0f;
    *upper = *upper + 360.0f;
  }
  if (*upper > 180.0f) {
    *lower = *lower - 360.0f;
    *upper = *upper - 360.0f;
  }
}

}  // namespace

void BNDlimitsFromOffsets(float r1, float r2, float minLon, float maxLon, float *ascLower,
                          float *ascUpper, float *descLower, float *descUpper, float *ascWrap,
                          float *descWrap) {
  *ascWrap = kNoWrap;
  *descWrap = kNoWrap;
  // 12. The limits, single precision.
  *descLower = minLon - r1;
  *descUpper = maxLon - r2;
  *ascLower = r2 + minLon;
  *ascUpper = r1 + maxLon;

  // 13.-14. Bring each pair back into -180 .. 180 by its upper limit.
  normalisePair(descLower, descUpper);
  normalisePair(ascLower, ascUpper);

  // 15. A lower limit still below -180 also covers the top of the longitude range.
  if (*descLower < -180.0f) {
    *descWrap = *descLower + 360.0f;
  }
  if (*ascLower < -180.0f) {
    *ascWrap = *ascLower + 360.0f;
  }
}
