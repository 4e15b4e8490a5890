// latitudeRefusal: why a point search would find nothing at its latitude, before it runs.
//
// Given:    model    the swath model's parameters, as the search read them
//           options  the query (its latitude, and whether it is the band search)
// Returned: empty when the search may run; else the message that refuses it: the latitude,
//           and the reach of the narrowest step's swath (40 km wide) in the model, to 0.1
//           degree. The band search's box is 24 .. 37 degrees whatever --lat, so it is
//           never refused.
// Notes:    A point the narrowest swath cannot reach would only end the search with the
//           bounds routine's error; the command line (bad usage) and the web server (400)
//           both say what the reach is instead, with this text.
// Calls:    latitudeWithinSwath, swathReach, shortestReal.
#include <cstdio>

#include "planner.h"

namespace {

// The narrowest step's swath width, km: twice the 20 km step.
constexpr float kNarrowestSwathKm = 40.0f;

}  // namespace

std::string latitudeRefusal(const kova::Search::Model &model, const PlannerOptions &options) {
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
