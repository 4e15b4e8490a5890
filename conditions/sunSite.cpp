// sunSite: a point as the sun's elevation takes it, made once for all its instants.
//
// Given:    latitudeDeg   the point's geodetic latitude on the WGS84 ellipsoid, degrees,
//                         -90 .. 90
//           longitudeDeg  its longitude, degrees east (any finite value)
// Returned: *site         its place at height 0 (eraGd2gc, metres, Earth fixed) and the
//                         unit normal to the ellipsoid there, as sunElevationDeg takes them
//           (function)    true; false, *site untouched, for a latitude outside -90 .. 90, a
//                         value that is not finite, or one ERFA refuses
// Calls:    eraGd2gc.
#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {
constexpr double kRightAngleDeg = 90.0;
}  // namespace

bool sunSite(double latitudeDeg, double longitudeDeg, SunSite *site) {
  if (!(latitudeDeg >= -kRightAngleDeg && latitudeDeg <= kRightAngleDeg) ||
      !std::isfinite(longitudeDeg)) {
    return false;
  }
  const double phi = latitudeDeg * ERFA_DD2R;
  const double lambda = longitudeDeg * ERFA_DD2R;
  SunSite made;
  if (eraGd2gc(ERFA_WGS84, lambda, phi, 0.0, made.position) != 0) return false;
  made.up[0] = std::cos(phi) * std::cos(lambda);
  made.up[1] = std::cos(phi) * std::sin(lambda);
  made.up[2] = std::sin(phi);
  *site = made;
  return true;
}

}  // namespace kova
