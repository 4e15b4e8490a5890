// loadSearchOrbits: the orbits a search examines, with their longitudes and times.
//
// Given:    firstOrbit, lastOrbit   the range from findOrbNums, by address
// Returned: firstOrbit, lastOrbit   the range searched, after clampOrbitRange
//           orbits                  that range, and for every orbit of it the
//                                   maximum-latitude longitude and the orbit's time
// Notes:    One call of getLonMaxLatA fills the whole range; it ends the process itself on
//           any failure of the prediction tables, so it returns only with every entry set.
//           The range holds at most 100000 - 158 + 17 orbits after the clamps.
//           Calls: clampOrbitRange, getLonMaxLatA.
#include "pass_search.h"

void loadSearchOrbits(int *firstOrbit, int *lastOrbit, SearchOrbits *orbits) {
  clampOrbitRange(firstOrbit, lastOrbit);
  orbits->first = *firstOrbit;
  orbits->last = *lastOrbit;
  const std::size_t count = static_cast<std::size_t>(orbits->last - orbits->first) + 1;
  orbits->longitudes.assign(count, 0.0f);
  orbits->times.assign(count, 0.0);
  getLonMaxLatA(orbits->first, orbits->last, orbits->longitudes.data(), orbits->times.data());
}
