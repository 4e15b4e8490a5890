// forEachCoveredOrbit: the orbit loop of the searches.
//
// Given:    table       the search's step table
//           orbits      the orbits searched, with their maximum-latitude longitudes and times
//           latitude, longitude   the point, degrees (single precision, not normalised)
//           words       the search's words (classifyPass)
//           onPass      what the search does with a covered orbit: its orbit number, L, T and
//                       the draft (step, words, instants); returns false to stop the loop
// Returned: nothing.
// Notes:    Orbits are taken in ascending order; an orbit whose swath does not cover the
//           point at the widest step is skipped (examineOrbit).
// Calls:    examineOrbit, onPass.
#include "pass_search.h"

void forEachCoveredOrbit(const StepTable &table, const SearchOrbits &orbits, float latitude,
                         float longitude, const PassWords &words, const PassHandler &onPass) {
  for (int i = orbits.first; i <= orbits.last; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - orbits.first);
    PassDraft pass;
    if (!examineOrbit(table, orbits.longitudes[j], orbits.times[j], latitude, longitude, words,
                      &pass)) {
      continue;
    }
    if (!onPass(i, orbits.longitudes[j], orbits.times[j], pass)) {
      return;
    }
  }
}
