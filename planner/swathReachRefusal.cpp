// swathReachRefusal: the refusal of a point search at a latitude that no pass can cover.
//
// Given:    model    the swath model's parameters as the search read them
//                    (kova::Search::model)
//           options  the query (its latitude, and whether it is the band search)
// Returned: (function) empty when the search can run: the band search, or a latitude the
//                     narrowest step's swath (40 km wide) reaches; else overflights' message
//                     for it (one line, no newline, without the program's name): "--lat L:
//                     the swath reaches no farther than R degrees from the equator (the
//                     narrowest step's reach in the swath model), so no pass covers this
//                     latitude", L as searched (shortest form), R to 0.1 degree.
// Notes:    Such a point would only end the search with the bounds routine's error ("Box N
//           or S of swath boundaries") at its first step, so the command line refuses it as
//           bad usage before searching, and the Python module with the same words.
// Calls:    latitudeWithinSwath, swathReach, shortestReal.
#include <cstdio>

#include "search_query.h"

namespace {

// The narrowest step's swath width, km: twice the 20 km step.
constexpr float kNarrowestSwathKm = 40.0f;

}  // namespace

std::string swathReachRefusal(const kova::Search::Model &model, const PlannerOptions &options) {
  if (options.band || latitudeWithinSwath(model, kNarrowestSwathKm, options.latitude)) {
    return "";
  }
  char reach[32];
  std::snprintf(reach, sizeof reach, "%.1f", swathReach(model, kNarrowestSwathKm));
  return "--lat " + shortestReal(options.latitude) + ": the swath reaches no farther than " +
         reach +
         " degrees from the equator (the narrowest step's reach in the swath model), so no "
         "pass covers this latitude";
}
