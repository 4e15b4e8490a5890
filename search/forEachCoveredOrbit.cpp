// forEachCoveredOrbit: the orbit loop of the searches.
//
// Given:    table       the search's step table
//           orbits      the orbits searched, with their maximum-latitude longitudes and times
//           latitude, longitude   the point, degrees (single precision, not normalised)
//           words       the search's words (classifyPass)
//           onPass      what the search does with a covered orbit: its orbit number, L, T and
//                       the draft (step, words, instants); returns false to stop the loop
//           stop        the query's stop token, or null
// Returned: (function)  false when the loop ended because the token asked it to stop; true
//                       when every orbit was taken or onPass ended it
// Notes:    Orbits are taken in ascending order; an orbit whose swath does not cover the
//           point at the widest step is skipped (examineOrbit). The token is asked before
//           the first orbit and then every kStopCheckOrbits orbits (a few microseconds of
//           work each), so that a stopped query ends promptly without reading the clock
//           at every orbit.
// Calls:    examineOrbit, onPass.
#include "kova_search.h"
#include "pass_search.h"

bool forEachCoveredOrbit(const StepTable &table, const SearchOrbits &orbits, float latitude,
                         float longitude, const PassWords &words, const PassHandler &onPass,
                         const kova::StopToken *stop) {
  const bool checked = stop != nullptr && stop->active();
  for (int i = orbits.first; i <= orbits.last; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - orbits.first);
    if (checked && j % kStopCheckOrbits == 0 && stop->stopRequested()) return false;
    PassDraft pass;
    if (!examineOrbit(table, orbits.longitudes[j], orbits.times[j], latitude, longitude, words,
                      &pass)) {
      continue;
    }
    if (!onPass(i, orbits.longitudes[j], orbits.times[j], pass)) {
      return true;
    }
  }
  return true;
}
