// bandBox: the box the band search passes to the swath bounds.
//
// Given:    longitude   the point's longitude, degrees, single precision, not normalised
// Returned: latitudes 24 .. 37 degrees whatever the point's latitude, longitudes
//           longitude - 5 .. longitude + 5, each computed once in single precision and
//           not normalised.
// Calls:    nothing.
#include "pass_search.h"

SearchBox bandBox(float longitude) {
  return {kova::mission::kBandMinLat, kova::mission::kBandMaxLat,
          longitude - kova::mission::kBandHalfWidth, longitude + kova::mission::kBandHalfWidth};
}
