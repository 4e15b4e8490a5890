// trackOffset: where a point lies from an orbit's ground track on one half of the orbit,
// in the swath model's geometry (see orbit_geometry.h).
//
// Given:    model        the swath model parameters (BNDgetModParams)
//           lonMaxLat    the orbit's maximum-latitude longitude L, degrees
//           ascending    true: the ascending half (u from -180 to 0); false: the descending
//                        half (u from 0 to 180)
//           latitude, longitude  the point, geodetic degrees
// Returned: found     true when the half holds a foot of the perpendicular from the point
//           u         the arc of that foot, degrees from the maximum-latitude point
//           offsetKm  the point's distance from the track there, km, positive toward the
//                     orbit's pole (north of an ascending track, ...)
// Notes:    The foot is where the point, turned back by the Earth's rotation and the plane's
//           precession for the instant of u, lies on the great circle through the track
//           point and the orbit's pole: where its component along the direction of motion
//           vanishes, on the near side. That is the model's own notion of a swath covering
//           a point: the swath of half-width w covers it when |offset| <= w. The halves are
//           scanned in 0.5 degree steps for a change of sign, each found root refined by
//           bisection to 1e-10 degree, and the root nearest the track kept.

#include <cmath>
#include "maps.h"
#include "orbit_geometry.h"

namespace kova {

using namespace orbitgeometry;

namespace {

constexpr double kScanStep = 0.5;       // degrees of arc
constexpr double kTolerance = 1.0e-10;  // degrees of arc

double along(const OrbitFrame &f, double lat, double lon, double u) {
  return dot(fromEarth(f, lat, lon, u), alongTrack(f, u));
}

}  // namespace

TrackOffset trackOffset(const SwathModel &model, float lonMaxLat, bool ascending, double latitude,
                        double longitude) {
  const OrbitFrame frame = makeFrame(model, lonMaxLat);
  const double from = ascending ? -180.0 : 0.0;
  const int steps = static_cast<int>(180.0 / kScanStep);
  TrackOffset best{false, 0.0, 0.0};
  double u0 = from;
  double f0 = along(frame, latitude, longitude, u0);
  for (int k = 1; k <= steps; ++k) {
    const double u1 = from + kScanStep * k;
    const double f1 = along(frame, latitude, longitude, u1);
    if ((f0 <= 0.0 && f1 >= 0.0) || (f0 >= 0.0 && f1 <= 0.0)) {
      double lo = u0;
      double hi = u1;
      double flo = f0;
      while (hi - lo > kTolerance) {
        const double mid = 0.5 * (lo + hi);
        const double fmid = along(frame, latitude, longitude, mid);
        if ((flo <= 0.0) == (fmid <= 0.0)) {
          lo = mid;
          flo = fmid;
        } else {
          hi = mid;
        }
      }
      const double u = 0.5 * (lo + hi);
      const Vec3 x = fromEarth(frame, latitude, longitude, u);
      if (dot(x, trackPoint(frame, u)) > 0.0) {  // the near side, not the antipode
        const double offsetKm =
            std::asin(dot(x, frame.p)) / kRadPerDeg * static_cast<double>(model.kmPerDeg);
        if (!best.found || std::fabs(offsetKm) < std::fabs(best.offsetKm)) {
          best = TrackOffset{true, u, offsetKm};
        }
      }
    }
    u0 = u1;
    f0 = f1;
  }
  return best;
}

}  // namespace kova
