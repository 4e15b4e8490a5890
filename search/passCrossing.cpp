// passCrossing: the instant an orbit's ground track crosses a point's longitude.
//
// Given:    longitude  the point's longitude as the user gave it, degrees (not normalised)
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees
//           orbitTime  T, the orbit's time, TaiSeconds
// Returned: (value)    minutes * 60 + T, TaiSeconds, with minutes = crossingMinutes of the
//                      longitude relative to L (single precision), widened to double
// Notes:    The one definition of the crossing, for passInstants and the point searcher's
//           crossings alike.
// Calls:    relativeLongitude, crossingMinutes.
#include "pass_search.h"

double passCrossing(float longitude, float lonMaxLat, double orbitTime) {
  const float minutes = crossingMinutes(relativeLongitude(longitude, lonMaxLat));
  return static_cast<double>(minutes) * 60.0 + orbitTime;
}
