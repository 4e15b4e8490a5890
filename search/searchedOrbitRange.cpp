// kova::searchedOrbitRange: the orbits a search of two dates examines, without searching.
//
// Given:    search      the Search whose leap-second table converts the dates
//           start, stop the dates as a Query holds them (month 1 .. 12)
// Returned: *firstOrbit, *lastOrbit  the range Search::find and PointSearcher examine for
//                                    those dates: findOrbNums' range after the search's
//                                    clamps (158 .. 100000, then 17 orbits from the first
//                                    when the last lies before it)
//           (function)  true; false, the orbits untouched, when the dates would end the
//                       search (a value the programs refuse, a date the table cannot
//                       convert, a start after the stop)
// Notes:    The orbit range depends on the dates alone, not on the point, so a run of many
//           points can say what its range reaches before it searches any of them.
// Calls:    searchValuesText, planSearchDates, clampOrbitRange.
#include "kova_search.h"
#include "pass_search.h"

namespace kova {

bool searchedOrbitRange(const Search &search, const Date &start, const Date &stop, int *firstOrbit,
                        int *lastOrbit) {
  const int years[2] = {start.year, stop.year};
  const int months[2] = {start.month, stop.month};
  const int days[2] = {start.day, stop.day};
  // Any point and radius the checks take: only the dates are judged here.
  if (!searchValuesText(years, months, days, 0.0f, 0.0f, 0.0f).empty()) return false;
  const LeapSecondTable &leap = search.leapSeconds();
  const DatePlan plan =
      planSearchDates(years, months, days,
                      [&](const char *text, TaiSeconds *tai) { return leap.utcToTai(text, tai); });
  if (!plan.ok) return false;
  int first = plan.firstOrbit;
  int last = plan.lastOrbit;
  clampOrbitRange(&first, &last);
  *firstOrbit = first;
  *lastOrbit = last;
  return true;
}

}  // namespace kova
