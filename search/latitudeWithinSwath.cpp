// latitudeWithinSwath: whether the swath bounds accept a point's latitude for one swath width.
//
// Given:    params    the swath model's parameters as the search read them
//           width     swath width, km (40 for the narrowest step of 20 km)
//           latitude  geodetic latitude of the point, degrees, single precision as searched
// Returned: (function) true when the swath bounds, asked for the box of the point alone
//                     (latitude .. latitude at longitude 0), give bounds; false when they
//                     answer that the box lies north or south of the swath
// Notes:    This is the bounds routine the search calls for each step (BNDcheckBoundArgs,
//           then BNDboundsFromParams with the same parameters), so the answer is the
//           search's own: a latitude refused here ends the search with "Box N or S of swath
//           boundaries" at its first step. The reach does not depend on the longitude.
//           Arguments the bounds refuse for other reasons (a latitude beyond 90) count as
//           not accepted.
// Calls:    BNDcheckBoundArgs, BNDboundsFromParams.
#include "pass_search.h"
#include "swath_model.h"

bool latitudeWithinSwath(const SwathParams &params, float width, float latitude) {
  constexpr float kLongitude = 0.0f;  // degrees; the bounds' reach is the same at every one
  float ascLower = 0.0f;
  float ascUpper = 0.0f;
  float descLower = 0.0f;
  float descUpper = 0.0f;
  float ascWrap = 0.0f;
  float descWrap = 0.0f;
  int status = BNDcheckBoundArgs(&ascLower, &ascUpper, &descLower, &descUpper, &ascWrap, &descWrap,
                                 width, latitude, latitude, kLongitude, kLongitude);
  if (status != BND_OK) return false;
  status =
      BNDboundsFromParams(params, false, &ascLower, &ascUpper, &descLower, &descUpper, &ascWrap,
                          &descWrap, width, latitude, latitude, kLongitude, kLongitude);
  return status == BND_OK;
}
