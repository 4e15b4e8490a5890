// sunElevationDeg: the sun's elevation above the horizon of a point at an instant.
//
// Given:    latitudeDeg   the point's geodetic latitude on the WGS84 ellipsoid, degrees,
//                         -90 .. 90
//           longitudeDeg  its longitude, degrees east (any finite value; -80.5 and 279.5
//                         are the same meridian)
//           tai           the instant, TaiSeconds (as kova::Pass::crossingTai)
//           leaps         the leap-second table, for UTC (and so UT1) at the instant
// Returned: (function)    the elevation of the sun's apparent centre above the plane normal
//                         to the ellipsoid at the point (at height 0), degrees, -90 .. 90;
//                         NaN when the latitude is outside -90 .. 90, a value is not
//                         finite, or the table cannot convert the instant
// Notes:    1. Refraction is ignored: the elevation is geometric, as if there were no air.
//              Near the horizon the sun is seen about half a degree higher than this
//              (sunrise and sunset, by the usual reckoning, at -0.83 degrees of this
//              elevation for the sun's upper limb).
//           2. The chain, with ERFA: the Earth's heliocentric and barycentric position and
//              velocity (eraEpv00, TDB taken as TT = TAI + 32.184 s); the sun's geocentric
//              direction, the Earth's heliocentric position reversed, with the annual
//              aberration of the Earth's barycentric velocity (eraAb), which makes it the
//              apparent direction; from the celestial (GCRS) to the intermediate (CIRS)
//              frame by the IAU 2000B precession-nutation (eraPnm00b, eraC2ibpn; within a
//              milliarcsecond of the full model, at a twentieth of its cost); the Earth's
//              rotation angle (eraEra00) with UT1 taken as UTC (|UT1 - UTC| < 0.9 s, at most
//              0.004 degree); polar motion neglected (below 0.0002 degree). The point is
//              placed on the WGS84 ellipsoid (eraGd2gc), so that the direction is
//              topocentric (the sun's parallax is at most 0.0025 degree).
//           3. The sun's light time is not applied to its own motion about the barycentre
//              (some metres per second: far below a milliarcsecond). The result is within
//              0.01 degree of the sun's true geometric elevation for 1900 .. 2100, the span
//              of eraEpv00's fit; outside it the fit goes on, less accurately.
//           4. Inside a leap second the table gives the UTC Julian date of the instant one
//              second earlier; the second is added back, so that the instant is taken at
//              the UT of the next day's first second. UTC stands in for UT1 within a second
//              there as everywhere (UT1 - UTC steps by one second at a leap second).
// Calls:    sunSite, LeapSecondTable::taiToUtcJd, sunApparentState (eraEpv00, eraAb,
//           eraPnm00b, eraC2ibpn), eraEra00, eraRz, eraRxp, siteElevationDeg.
#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

#include "sun_detail.h"

namespace kova {

namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double sunElevationDeg(double latitudeDeg, double longitudeDeg, TaiSeconds tai,
                       const LeapSecondTable &leaps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The point on the ellipsoid (metres) and its normal.
  SunSite site;
  if (!std::isfinite(tai) || !sunSite(latitudeDeg, longitudeDeg, &site)) return nan;
  // UT1 taken as UTC.
  JulianDatePair ut1;
  const int status = leaps.taiToUtcJd(tai, ut1);
  if (status == TIME_IN_LEAP_SECOND) {
    ut1[1] += 1.0 / kSecondsPerDay;
  } else if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return nan;
  }
  // The sun's apparent direction and distance, then celestial to terrestrial:
  // precession-nutation, then the Earth's rotation angle.
  double apparent[3];
  double distance = 0.0;
  double rc2t[3][3];
  sun_detail::sunApparentState(tai, apparent, &distance, rc2t);
  eraRz(eraEra00(ut1[0], ut1[1]), rc2t);
  double terrestrial[3];
  eraRxp(rc2t, apparent, terrestrial);
  return sun_detail::siteElevationDeg(terrestrial, distance, site);
}

}  // namespace kova
