// swathReachRefusal: the refusal of a point search at a latitude that no pass can cover.
//
// Given:    latitude  the point's latitude as searched, degrees
//           reachDeg  the narrowest step's reach the search gave with Failure::kBeyondReach
//                     (kova::Result::reachDeg), degrees
// Returned: (function) overflights' message for a point search the search refused as
//                     beyond the swath's reach (one line, no newline, without the program's
//                     name): "--lat L: the swath reaches no farther than R degrees from the
//                     equator (the narrowest step's reach in the swath model), so no pass
//                     covers this latitude", L as searched (shortest form), R to 0.1 degree.
// Notes:    Such a point ends the search with the bounds routine's error ("Box N or S of
//           swath boundaries") at its first step, and the search says so by its failure
//           code; the command line then refuses it as bad usage without printing the
//           search's messages, and the Python module with the same words.
// Calls:    shortestReal.
#include <cstdio>

#include "plan.h"

namespace kova {

std::string swathReachRefusal(float latitude, double reachDeg) {
  char reach[32];
  std::snprintf(reach, sizeof reach, "%.1f", reachDeg);
  return "--lat " + shortestReal(latitude) + ": the swath reaches no farther than " + reach +
         " degrees from the equator (the narrowest step's reach in the swath model), so no "
         "pass covers this latitude";
}

}  // namespace kova
