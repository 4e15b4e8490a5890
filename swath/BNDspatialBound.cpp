// BNDspatialBound: limits on an orbit's maximum-latitude longitude for which a swath meets a
// latitude-longitude box, on the ascending and on the descending segment.
//
// Given:    fileName    swath model parameter file, passed on to BNDgetModParams
//           swathWidth  full width of the swath across the ground track, km
//           minLat, maxLat  box latitudes, geodetic degrees
//           minLon, maxLon  box longitudes, degrees, not normalised (callers stay within
//                       -365 .. 365)
//           (all single precision)
// Returned: ascLower, ascUpper    the maximum-latitude longitudes, degrees, between which
//                                 the swath meets the box on the ascending segment
//           descLower, descUpper  the same on the descending segment
//           ascWrap, descWrap     where a lower limit lies below -180: that limit + 360, the
//                                 interval then also covering this value up to 180;
//                                 otherwise 999 (which no longitude exceeds)
//           (all single precision; -999 in the four limits and 999 in the wraps unless the
//           status is BND_OK or BND_DEFAULT_PARAMS)
// Status:   BND_OK                 bounds computed with the parameters from the file
//           BND_NEGATIVE_WIDTH     swathWidth < 0
//           BND_LAT_MIN_ABOVE_MAX  minLat > maxLat
//           BND_LON_MIN_ABOVE_MAX  minLon > maxLon
//           BND_BOX_OUTSIDE_SWATH  the box lies north or south of the swath's reach
//           BND_DEFAULT_PARAMS     bounds computed with the default parameters, because the
//                                  parameter file could not be used (BNDgetModParams warned)
// Notes:    A longitude L (in -180 .. 180) of an orbit's maximum-latitude point is covered
//           on the ascending segment when ascLower < L < ascUpper or L > ascWrap; likewise
//           for the descending segment.
//
//           The argument checks come in the order above and before the parameter file is
//           read. With a NaN input none of them is true.
//
//           The northern swath edge at the minimum latitude and the southern edge at the
//           maximum latitude bound the box: each gives, through BNDgetBVal, the offset r of
//           the maximum-latitude point from the crossing longitude. When the box is beyond
//           both edges the clamped triangle gives the same r for both, which is how a box
//           outside the swath shows.
//
//           The checks are BNDcheckBoundArgs and the geometry BNDboundsFromParams, which the
//           search library calls with parameters read once.
//
//           Precision follows the model exactly, one operation per line where the order
//           matters; degrees to radians by multiplying with 0.017453292 (double), geodetic to
//           geocentric through (1 - f)^2.

// Calls:    BNDcheckBoundArgs, BNDgetModParams, BNDboundsFromParams.
#include "swath_model.h"

extern "C" int BNDspatialBound(const char *fileName, float *ascLower, float *ascUpper,
                               float *descLower, float *descUpper, float *ascWrap, float *descWrap,
                               float swathWidth, float minLat, float maxLat, float minLon,
                               float maxLon) {
  // 1.-2. Initial values and argument checks, before the parameter file is touched.
  const int check = BNDcheckBoundArgs(ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap,
                                      swathWidth, minLat, maxLat, minLon, maxLon);
  if (check != BND_OK) {
    return check;
  }

  // 3. Model parameters; on any problem BNDgetModParams has warned and left its defaults.
  SwathParams params{};
  const bool usedDefaults =
      BNDgetModParams(fileName, &params.inclination, &params.kmPerDeg, &params.flattening,
                      &params.period, &params.precession, &params.earthRate) != BND_OK;

  // 4.-15. The geometry.
  return BNDboundsFromParams(params, usedDefaults, ascLower, ascUpper, descLower, descUpper,
                             ascWrap, descWrap, swathWidth, minLat, maxLat, minLon, maxLon);
}
