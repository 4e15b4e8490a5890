// sunApparentState: the sun at an instant as seen from the Earth's centre, up to the
// Earth's rotation.
//
// Given:    tai                      the instant, TaiSeconds (finite)
// Returned: apparent                 the sun's apparent direction, GCRS, unit
//           *distanceAu              its geocentric distance, AU
//           celestialToIntermediate  the GCRS to CIRS matrix at the instant
// Notes:    The chain of sunElevationDeg's note 2: eraEpv00 with TDB taken as TT = TAI +
//           32.184 s, the sun's direction the Earth's heliocentric position reversed, the
//           annual aberration of the Earth's barycentric velocity (eraAb), the IAU 2000B
//           precession-nutation (eraPnm00b, eraC2ibpn).
// Calls:    QTK_TD_TAItoTAIjd, eraEpv00, eraPn, eraAb, eraPnm00b, eraC2ibpn.
#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "sun_detail.h"

namespace kova {
namespace sun_detail {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

void sunApparentState(TaiSeconds tai, double apparent[3], double *distanceAu,
                      double celestialToIntermediate[3][3]) {
  // TT as a two-part Julian date: the TAI pair with TT - TAI added to its fraction.
  JulianDatePair tt;
  QTK_TD_TAItoTAIjd(tai, tt);
  tt[1] += ERFA_TTMTAI / kSecondsPerDay;

  // The Earth, heliocentric (pvh) and barycentric (pvb): AU and AU per day.
  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(tt[0], tt[1], pvh, pvb);  // status 1 (outside 1900 .. 2100) is a warning only

  // The sun's geocentric direction and distance (AU), then its apparent direction.
  double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
  double distance = 0.0;
  double natural[3];
  eraPn(sun, &distance, natural);
  double velocity[3];  // the Earth's barycentric velocity, in units of the speed of light
  for (int k = 0; k < 3; ++k) velocity[k] = pvb[1][k] * (ERFA_AULT / kSecondsPerDay);
  const double v2 =
      velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2];
  const double bm1 = std::sqrt(1.0 - v2);
  eraAb(natural, velocity, distance, bm1, apparent);

  // Celestial to intermediate: precession-nutation.
  double rbpn[3][3];
  eraPnm00b(tt[0], tt[1], rbpn);
  eraC2ibpn(tt[0], tt[1], rbpn, celestialToIntermediate);
  *distanceAu = distance;
}

}  // namespace sun_detail
}  // namespace kova
