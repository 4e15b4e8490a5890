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
// Calls:    BNDgetBVal.
#include "swath_model.h"

#include <cmath>

namespace {

constexpr double kRadPerDeg = 0.017453292;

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

int BNDboundsFromParams(const SwathParams &params, bool usedDefaults, float *ascLower,
                        float *ascUpper, float *descLower, float *descUpper, float *ascWrap,
                        float *descWrap, float swathWidth, float minLat, float maxLat, float minLon,
                        float maxLon) {
  // 4. g = (1 - f)^2, double, stored single.
  const double oneMinusF = 1.0 - static_cast<double>(params.flattening);
  const float g = static_cast<float>(oneMinusF * oneMinusF);

  // 5. Geodetic to geocentric box latitudes, degrees.
  const float minLatGeocentric = geocentricLatitude(minLat, g);
  const float maxLatGeocentric = geocentricLatitude(maxLat, g);

  // 6. Side a: the inclination in radians.
  const float a = static_cast<float>(kRadPerDeg * static_cast<double>(params.inclination));

  // 7. Swath width in degrees of great-circle arc, single precision.
  const float w = swathWidth / params.kmPerDeg;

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
  BNDgetBVal(&r1, a, bNorth, cMinLat, params.period, params.precession, params.earthRate);
  BNDgetBVal(&r2, a, bSouth, cMaxLat, params.period, params.precession, params.earthRate);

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
  return usedDefaults ? BND_DEFAULT_PARAMS : BND_OK;
}
