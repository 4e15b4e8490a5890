// siteElevationDeg: the sun's elevation above a site's horizon from its Earth-fixed
// direction and its distance.
//
// Given:    terrestrial  the sun's geocentric direction, Earth fixed, unit
//           distanceAu   its geocentric distance, AU
//           site         the site (sunSite): its place on the ellipsoid and its normal
// Returned: (function)   the elevation of the direction from the site to the sun above the
//                        plane normal to the ellipsoid there, degrees
// Calls:    (none)
#include <erfam.h>

#include <cmath>

#include "sun_detail.h"

namespace kova {
namespace sun_detail {

double siteElevationDeg(const double terrestrial[3], double distanceAu, const SunSite &site) {
  const double metres = distanceAu * ERFA_DAU;
  const double *up = site.up;
  double toSun[3];
  for (int k = 0; k < 3; ++k) toSun[k] = terrestrial[k] * metres - site.position[k];
  const double vertical = toSun[0] * up[0] + toSun[1] * up[1] + toSun[2] * up[2];
  double horizontal[3];
  for (int k = 0; k < 3; ++k) horizontal[k] = toSun[k] - vertical * up[k];
  const double across = std::sqrt(horizontal[0] * horizontal[0] + horizontal[1] * horizontal[1] +
                                  horizontal[2] * horizontal[2]);
  return std::atan2(vertical, across) * ERFA_DR2D;
}

}  // namespace sun_detail
}  // namespace kova
