// sun_detail.h: the conditions library's own steps of the sun's elevation (not installed,
// not for callers), shared by the full computation (sunElevationDeg) and the ephemeris's
// nodes and estimate (SunEphemeris), so that both take the sun and the site alike.
#ifndef KOVA_SUN_DETAIL_H
#define KOVA_SUN_DETAIL_H

#include "kova_conditions.h"

namespace kova {
namespace sun_detail {

// The sun at an instant as seen from the Earth's centre: its apparent direction in the
// celestial frame (GCRS, unit), its distance (AU) and the matrix from that frame to the
// intermediate one (CIRS). tai must be finite.
void sunApparentState(TaiSeconds tai, double apparent[3], double *distanceAu,
                      double celestialToIntermediate[3][3]);

// The elevation, degrees, of the sun's direction in the Earth-fixed frame (unit) at its
// distance (AU) above the horizon of a site.
double siteElevationDeg(const double terrestrial[3], double distanceAu, const SunSite &site);

}  // namespace sun_detail
}  // namespace kova

#endif  // KOVA_SUN_DETAIL_H
