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
//           Precision follows the model exactly, one operation per line where the order
//           matters; degrees to radians by multiplying with 0.017453292 (double), geodetic to
//           geocentric through (1 - f)^2.

#include "bnd_swath.h"

#include <cmath>

namespace {

constexpr double kRadPerDeg = 0.017453292;

// Initial values of the outputs: limits no longitude can lie between, wraps none exceeds.
constexpr float kNoLimit = -999.0f;
constexpr float kNoWrap = 999.0f;

// Geocentric latitude (degrees) of a geodetic latitude (degrees), g = (1 - f)^2: double,
// stored single.
float geocentricLatitude(float geodeticDeg, float g) {
  const double tanGeodetic = std::tan(kRadPerDeg * static_cast<double>(geodeticDeg));
  const double tanGeocentric = tanGeodetic * static_cast<double>(g);
  return static_cast<float>(std::atan(tanGeocentric) / kRadPerDeg);
}

// Geocentric colatitude in radians: 90 - latitude in single precision, then the factor in
// double precision, stored single.
float colatitudeRad(float geocentricDeg) {
  const float colatitudeDeg = 90.0f - geocentricDeg;
  return static_cast<float>(kRadPerDeg * static_cast<double>(colatitudeDeg));
}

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

extern "C" int BNDspatialBound(const char *fileName, float *ascLower, float *ascUpper,
                               float *descLower, float *descUpper, float *ascWrap,
                               float *descWrap, float swathWidth, float minLat, float maxLat,
                               float minLon, float maxLon) {
  // 1. Initial values.
  *ascLower = kNoLimit;
  *ascUpper = kNoLimit;
  *descLower = kNoLimit;
  *descUpper = kNoLimit;
  *ascWrap = kNoWrap;
  *descWrap = kNoWrap;

  // 2. Argument checks, before the parameter file is touched.
  if (swathWidth < 0.0f) {
    return BND_NEGATIVE_WIDTH;
  }
  if (minLat > maxLat) {
    return BND_LAT_MIN_ABOVE_MAX;
  }
  if (minLon > maxLon) {
    return BND_LON_MIN_ABOVE_MAX;
  }

  // 3. Model parameters; on any problem BNDgetModParams has warned and left its defaults.
  float inclination = 0.0f;
  float kmPerDeg = 0.0f;
  float flattening = 0.0f;
  float period = 0.0f;
  float precession = 0.0f;
  float earthRate = 0.0f;
  int status = BND_OK;
  if (BNDgetModParams(fileName, &inclination, &kmPerDeg, &flattening, &period, &precession,
                      &earthRate) != BND_OK) {
    status = BND_DEFAULT_PARAMS;
  }

  // 4. g = (1 - f)^2, double, stored single.
  const double oneMinusF = 1.0 - static_cast<double>(flattening);
  const float g = static_cast<float>(oneMinusF * oneMinusF);

  // 5. Geodetic to geocentric box latitudes, degrees.
  const float minLatGeocentric = geocentricLatitude(minLat, g);
  const float maxLatGeocentric = geocentricLatitude(maxLat, g);

  // 6. Side a: the inclination in radians.
  const float a = static_cast<float>(kRadPerDeg * static_cast<double>(inclination));

  // 7. Swath width in degrees of great-circle arc, single precision.
  const float w = swathWidth / kmPerDeg;

  // 8. Sides b of the two edges: 90 - w/2 (northern edge) and 90 + w/2 (southern edge),
  //    degrees in double precision, then radians stored single.
  const double northDeg = static_cast<double>(w) / -2.0 + 90.0;
  const double southDeg = static_cast<double>(w) / 2.0 + 90.0;
  const float bNorth = static_cast<float>(kRadPerDeg * northDeg);
  const float bSouth = static_cast<float>(kRadPerDeg * southDeg);

  // 9. Sides c: the geocentric colatitudes of the box latitudes.
  const float cMaxLat = colatitudeRad(maxLatGeocentric);
  const float cMinLat = colatitudeRad(minLatGeocentric);

  // 10. Northern edge at the minimum latitude, southern edge at the maximum latitude.
  float r1 = 0.0f;
  float r2 = 0.0f;
  BNDgetBVal(&r1, a, bNorth, cMinLat, period, precession, earthRate);
  BNDgetBVal(&r2, a, bSouth, cMaxLat, period, precession, earthRate);

  // 11. Identical offsets: both edges were clamped, the box is beyond the swath.
  if (r1 == r2) {
    return BND_BOX_OUTSIDE_SWATH;
  }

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

  // BND_OK, or BND_DEFAULT_PARAMS when the defaults stood in for the file.
  return status;
}
