// loadSearchOrbits: the orbits a search examines, sized for their longitudes and times.
//
// Given:    firstOrbit, lastOrbit   the range from findOrbNums, by address
// Returned: firstOrbit, lastOrbit   the range searched, after clampOrbitRange
//           orbits                  that range, with room (zeros) for every orbit's
//                                   maximum-latitude longitude and time
// Notes:    The caller fills the entries with one call for the whole range: getLonMaxLatA
//           in the programs, predictOrbits over the tables read once in the library. The
//           range holds at most 100000 - 158 + 17 orbits after the clamps.
// Calls:    clampOrbitRange.
#include "pass_search.h"

void loadSearchOrbits(int *firstOrbit, int *lastOrbit, SearchOrbits *orbits) {
  clampOrbitRange(firstOrbit, lastOrbit);
  orbits->first = *firstOrbit;
  orbits->last = *lastOrbit;
  const std::size_t count = static_cast<std::size_t>(orbits->last - orbits->first) + 1;
  orbits->longitudes.assign(count, 0.0f);
  orbits->times.assign(count, 0.0);
}
