// clampOrbitRange: the orbit range a search examines.
//
// Given:    firstOrbit, lastOrbit   the range from findOrbNums, by address
// Returned: firstOrbit, lastOrbit   clamped, in this order: first up to 158 (the first
//                                   official orbit), first down to 100000, last down to
//                                   100000; then, if first > last, last = first + 16
// Notes:    Orbits are searched from 158 to 100000 only, the room of the prediction tables;
//           dates wholly beyond orbit 100000 examine orbit 100000 alone. A range whose last
//           orbit still lies before its first is searched for 17 orbits from the first,
//           about a day of passes.
#include "pass_search.h"

namespace {
constexpr int kEmptyRangeExtension = 16;  // orbits searched after first when first > last
}  // namespace

void clampOrbitRange(int *firstOrbit, int *lastOrbit) {
  if (*firstOrbit < kova::mission::kFirstOrbit) {
    *firstOrbit = kova::mission::kFirstOrbit;
  }
  if (*firstOrbit > kova::mission::kLastOrbit) {
    *firstOrbit = kova::mission::kLastOrbit;
  }
  if (*lastOrbit > kova::mission::kLastOrbit) {
    *lastOrbit = kova::mission::kLastOrbit;
  }
  if (*firstOrbit > *lastOrbit) {
    *lastOrbit = *firstOrbit + kEmptyRangeExtension;
  }
}
