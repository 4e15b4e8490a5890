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
//           2. Most estimates lie farther than b from every boundary: then the written value
//              is the nearest tenth k / 10 (k the integer nearest to 10 e), which the text
//              would give read back (from_chars rounds the decimal to the nearest double, as
//              the division of the integer k by 10 does), found without writing the text;
//              0.0 for k = 0 from either side.
//           3. Without an ephemeris or a site, or outside the ephemeris's window, the full
//              computation answers.
// Calls:    SunEphemeris::elevationDeg, sunElevationRounded, sunElevationDeg.
#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {

// How far, in tenths of a degree, the estimate must lie from a rounding boundary for its
// nearest tenth to be the written one without writing it: the bound, and a margin far above
// the rounding of the product (below 1e-13 tenths for |estimate| <= 90).
constexpr double kClearTenths = kSunEstimateErrorDeg * 10.0 + 1e-9;

}  // namespace

double sunElevationWritten(const SunEphemeris *ephemeris, const SunSite *site, double latitudeDeg,
                           double longitudeDeg, TaiSeconds tai, const LeapSecondTable &leaps) {
  if (ephemeris != nullptr && site != nullptr) {
    const double estimate = ephemeris->elevationDeg(*site, tai, leaps);
    if (std::isfinite(estimate)) {
      // Far from every rounding boundary (note 2): the tenth nearest to the estimate.
      const double tenths = estimate * 10.0;
      const double nearest = std::floor(tenths + 0.5);
      if (0.5 - std::fabs(tenths - nearest) > kClearTenths) {
        return nearest == 0.0 ? 0.0 : nearest / 10.0;
      }
      const double low = sunElevationRounded(estimate - kSunEstimateErrorDeg);
      const double high = sunElevationRounded(estimate + kSunEstimateErrorDeg);
      if (low == high) return low;
    }
  }
  return sunElevationRounded(sunElevationDeg(latitudeDeg, longitudeDeg, tai, leaps));
}

}  // namespace kova
