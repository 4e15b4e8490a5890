// relativeLongitude: the point's longitude relative to an orbit's maximum-latitude point.
//
// Given:    longitude  the point's longitude as the user gave it, degrees, -360 .. 360
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees, -180 .. 180
// Returned: (value)    longitude - L in single precision, brought into -180 .. 180: 360 is
//                      added below -180, then subtracted above 180
// Notes:    With the inputs in their ranges one correction is enough (the difference lies
//           within -540 .. 540). This is the argument of the crossing-time polynomial.
//           The body is kova::detail::relativeLongitudeOf (search_inline.h).
#include "pass_search.h"
#include "search_inline.h"

float relativeLongitude(float longitude, float lonMaxLat) {
  return kova::detail::relativeLongitudeOf(longitude, lonMaxLat);
}
