// dateRangeWarnings: the range warnings of a run's dates, known before any point is searched.
//
// Given:    search  the Search the run is answered by
//           start   the run's start date
//           stop    the run's stop date
// Returned: (value) rangeCoverageWarnings for the last orbit a search of these dates
//                   examines (searchedOrbitRange): the same lines whatever the points, for
//                   a run of one point or of many; empty when the dates would end the search
//                   (the search says why)
// Notes:    The orbit range depends on the dates alone, so a front end that writes its answer
//           as the run goes (the server's streamed answers) can put the warnings in its head.
//           A run whose every point lies beyond the swath's reach searches no orbit, yet its
//           range reaches as far: it gets the same warnings.
// Calls:    searchedOrbitRange, searchDate, rangeCoverageWarnings.
#include "plan.h"

namespace kova {

std::vector<std::string> dateRangeWarnings(const kova::Search &search,
                                           const date::year_month_day &start,
                                           const date::year_month_day &stop) {
  int firstOrbit = 0;
  int lastOrbit = 0;
  if (!kova::searchedOrbitRange(search, searchDate(start), searchDate(stop), &firstOrbit,
                                &lastOrbit)) {
    return {};
  }
  return rangeCoverageWarnings(search, stop, lastOrbit);
}

}  // namespace kova
