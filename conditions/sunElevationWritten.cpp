// sunElevationWritten: the sun's elevation as the outputs write it, from the ephemeris's
// estimate where that decides the written tenth, from the full computation elsewhere.
//
// Given:    ephemeris     the run's SunEphemeris, or null
//           site          sunSite of the point (latitudeDeg, longitudeDeg), or null
//           latitudeDeg   the point's geodetic latitude, degrees (as sunElevationDeg)
//           longitudeDeg  its longitude, degrees east
//           tai           the instant, TaiSeconds
//           leaps         the leap-second table
// Returned: (function)    sunElevationRounded(sunElevationDeg(latitudeDeg, longitudeDeg, tai,
//                         leaps)), exactly: the tenth of a degree as written, read back as a
//                         double; NaN where sunElevationDeg is NaN
// Notes:    1. The estimate e lies within kSunEstimateErrorDeg (b) of sunElevationDeg's value
//              v. The written text is sunElevationText's rounding of v, which never goes
//              down as v goes up; so when e - b and e + b are written the same (the same
//              tenth, the same tie decided the same way, "0.0" for both signs), every value
//              between them is written so, v among them, and that is the answer. Otherwise
//              (e within b of a rounding boundary, some 0.4 % of the instants) v itself is
//              computed and rounded.
//           2. Without an ephemeris or a site, or outside the ephemeris's window, the full
//              computation answers.
// Calls:    SunEphemeris::elevationDeg, sunElevationRounded, sunElevationDeg.
#include <cmath>

#include "kova_conditions.h"

namespace kova {

double sunElevationWritten(const SunEphemeris *ephemeris, const SunSite *site, double latitudeDeg,
                           double longitudeDeg, TaiSeconds tai, const LeapSecondTable &leaps) {
  if (ephemeris != nullptr && site != nullptr) {
    const double estimate = ephemeris->elevationDeg(*site, tai, leaps);
    if (std::isfinite(estimate)) {
      const double low = sunElevationRounded(estimate - kSunEstimateErrorDeg);
      const double high = sunElevationRounded(estimate + kSunEstimateErrorDeg);
      if (low == high) return low;
    }
  }
  return sunElevationRounded(sunElevationDeg(latitudeDeg, longitudeDeg, tai, leaps));
}

}  // namespace kova
