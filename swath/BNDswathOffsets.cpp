// BNDswathOffsets: the offsets of BNDspatialBound's geometry that depend only on the swath's
// width and the box's latitudes.
//
// Given:    params        the six model parameters (BNDreadModParams)
//           swathWidth    full width of the swath across the ground track, km
//           minLat, maxLat  box latitudes, geodetic degrees (single precision)
// Returned: *r1, *r2      the offsets of the maximum-latitude longitude from the box's
//                         longitudes at which the northern edge meets minLat and the southern
//                         edge meets maxLat, degrees (written on BND_OK only)
// Status:   BND_OK, or BND_BOX_OUTSIDE_SWATH when both edges were clamped (r1 == r2).
// Notes:    Steps 4 to 11 of BNDspatialBound's geometry, in its precisions and order
//           (BNDboundsFromParams calls this, then BNDlimitsFromOffsets): a caller that keeps
//           the offsets of one latitude and width gets, for any longitude, the limits
//           BNDspatialBound gives, bit for bit, without the trigonometry again.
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

}  // namespace

int BNDswathOffsets(const SwathParams &params, float swathWidth, float minLat, float maxLat,
                    float *r1Out, float *r2Out) {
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

  *r1Out = r1;
  *r2Out = r2;
  return BND_OK;
}
