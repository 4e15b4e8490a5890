// crossingInstant: the instant at which an orbit's ground track passes a longitude,
// computed exactly as the overflight search computes it.
//
// Given:    longitude  the point's longitude, degrees, single precision, not normalised
//           lonMaxLat  the orbit's maximum-latitude longitude L, degrees (-180 .. 180)
//           orbitTime  the orbit's time T of getLonMaxLatA, TaiSeconds
// Returned: TaiSeconds of the crossing: T + 60 * timeVSRLon(r), r the longitude relative
//           to L folded into -180 .. 180.
// Notes:    The same operations in the same precisions as the search: r = longitude - L in
//           single precision, +360 when below -180, then -360 when above 180; the
//           polynomial's minutes (single precision) times 60.0 plus T in double. The search
//           adds 30 s and cuts its text at the minute; here the instant itself is kept.
//           Calls: timeVSRLon.
#include "planner.h"

double crossingInstant(float longitude, float lonMaxLat, double orbitTime) {
  float relative = longitude - lonMaxLat;
  if (relative < -180.0f) {
    relative = relative + 360.0f;
  }
  if (relative > 180.0f) {
    relative = relative - 360.0f;
  }
  const float minutes = timeVSRLon(relative);
  return static_cast<double>(minutes) * 60.0 + orbitTime;
}
