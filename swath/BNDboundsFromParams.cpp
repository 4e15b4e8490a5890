// BNDboundsFromParams: BNDspatialBound's geometry, with the model parameters given.
//
// Given:    params        the six model parameters (BNDreadModParams)
//           usedDefaults  whether they are the defaults standing in for the file
//           swathWidth, minLat, maxLat, minLon, maxLon   as for BNDspatialBound, after
//                         BNDcheckBoundArgs has passed them (and set the outputs' initial
//                         values)
// Returned: the six limits as BNDspatialBound returns them.
// Status:   BND_BOX_OUTSIDE_SWATH (limits left at their initial values), else BND_OK, or
//           BND_DEFAULT_PARAMS when usedDefaults.
// Notes:    The notes of BNDspatialBound give the geometry and its precisions; this is that
//           code, shared, so that the search library's bounds are BNDspatialBound's to the
//           bit.
// Calls:    BNDswathOffsets, BNDlimitsFromOffsets.
#include "swath_model.h"

int BNDboundsFromParams(const SwathParams &params, bool usedDefaults, float *ascLower,
                        float *ascUpper, float *descLower, float *descUpper, float *ascWrap,
                        float *descWrap, float swathWidth, float minLat, float maxLat, float minLon,
                        float maxLon) {
  // 4.-11. The offsets of the latitudes and the width; none when the box is beyond the swath.
  float r1 = 0.0f;
  float r2 = 0.0f;
  if (BNDswathOffsets(params, swathWidth, minLat, maxLat, &r1, &r2) != BND_OK) {
    return BND_BOX_OUTSIDE_SWATH;
  }

  // 12.-15. The limits for the longitudes.
  BNDlimitsFromOffsets(r1, r2, minLon, maxLon, ascLower, ascUpper, descLower, descUpper, ascWrap,
                       descWrap);

  // BND_OK, or BND_DEFAULT_PARAMS when the defaults stood in for the file.
  return usedDefaults ? BND_DEFAULT_PARAMS : BND_OK;
}
