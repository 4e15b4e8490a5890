// sunSlowState: the slowly changing part of the sun's direction at an instant, for
// sunElevationNearDeg to use at instants close to it.
//
// Given:    tai     the instant, TaiSeconds
// Returned: *state  at that instant: the sun's apparent geocentric direction in the
//                   celestial frame (GCRS, a unit vector) and distance (AU), and the
//                   celestial-to-intermediate matrix (GCRS to CIRS); state->tai = tai
//           (function) true; false, *state untouched, when the instant is not finite
// Notes:    1. The chain is sunElevationDeg's up to the Earth's rotation (eraEpv00 with TDB
//              taken as TT = TAI + 32.184 s, eraAb, eraPnm00b, eraC2ibpn): the costly part
//              (the Earth's position series, the nutation), which changes by little in an
//              hour, while the Earth's rotation, which does not, is left to the instant of
//              use.
//           2. How little: the sun's apparent direction moves along the ecliptic at most
//              1.0194 degree a day (the Earth at perihelion), 0.0213 degree in half an hour;
//              precession and nutation move the matrix by less than 0.00001 degree in that
//              time, and the change of the distance alters the sun's parallax by far less.
//              So a state taken within kSunStateReachS of the instant gives the elevation
//              within kSunNearErrorDeg (sunElevationNearDeg).
// Calls:    QTK_TD_TAItoTAIjd, eraEpv00, eraPn, eraAb, eraPnm00b, eraC2ibpn.
#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

bool sunSlowState(TaiSeconds tai, SunSlowState *state) {
  if (!std::isfinite(tai)) return false;
  JulianDatePair tt;
  QTK_TD_TAItoTAIjd(tai, tt);
  tt[1] += ERFA_TTMTAI / kSecondsPerDay;

  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(tt[0], tt[1], pvh, pvb);  // status 1 (outside 1900 .. 2100) is a warning only
  double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
  double distance = 0.0;
  double natural[3];
  eraPn(sun, &distance, natural);
  double velocity[3];  // the Earth's barycentric velocity, in units of the speed of light
  for (int k = 0; k < 3; ++k) velocity[k] = pvb[1][k] * (ERFA_AULT / kSecondsPerDay);
  const double v2 =
      velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2];
  const double bm1 = std::sqrt(1.0 - v2);
  SunSlowState made;
  eraAb(natural, velocity, distance, bm1, made.apparent);
  made.distanceAu = distance;
  double rbpn[3][3];
  eraPnm00b(tt[0], tt[1], rbpn);
  eraC2ibpn(tt[0], tt[1], rbpn, made.celestialToIntermediate);
  made.tai = tai;
  *state = made;
  return true;
}

}  // namespace kova
