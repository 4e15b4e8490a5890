// sunElevationNearDeg: the sun's elevation at a site at an instant, from the sun's slow
// state taken at an instant near it: a bounded estimate of sunElevationDeg, many times
// cheaper.
//
// Given:    state   sunSlowState at an instant within kSunStateReachS of tai
//           site    the point (sunSite)
//           tai     the instant, TaiSeconds
//           leaps   the leap-second table, for UTC (and so UT1) at the instant
// Returned: (function) the elevation, degrees, within kSunNearErrorDeg of sunElevationDeg at
//                   the site's point and the instant; NaN when the table cannot convert the
//                   instant, or when the state lies farther than kSunStateReachS from tai
// Notes:    The Earth's rotation angle is the instant's own (UT1 taken as UTC, as in
//           sunElevationDeg); only the sun's apparent direction, its distance and the
//           precession-nutation matrix are the state's (see sunSlowState.cpp for the
//           bound). The elevation is computed from the site as sunElevationDeg does.
// Calls:    LeapSecondTable::taiToUtcJd, eraEra00, eraRz, eraRxp.
#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kova_conditions.h"

namespace kova {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

double sunElevationNearDeg(const SunSlowState &state, const SunSite &site, TaiSeconds tai,
                           const LeapSecondTable &leaps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!std::isfinite(tai) || !(std::fabs(tai - state.tai) <= kSunStateReachS)) return nan;
  JulianDatePair ut1;
  const int status = leaps.taiToUtcJd(tai, ut1);
  if (status == TIME_IN_LEAP_SECOND) {
    ut1[1] += 1.0 / kSecondsPerDay;
  } else if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return nan;
  }
  double rc2t[3][3];
  std::memcpy(rc2t, state.celestialToIntermediate, sizeof rc2t);
  eraRz(eraEra00(ut1[0], ut1[1]), rc2t);
  double apparent[3] = {state.apparent[0], state.apparent[1], state.apparent[2]};
  double terrestrial[3];
  eraRxp(rc2t, apparent, terrestrial);

  const double metres = state.distanceAu * ERFA_DAU;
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

}  // namespace kova
