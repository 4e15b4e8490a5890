// daysWithPass: how many days of a window have at least one pass.
//
// Given:    leaps      the leap-second table (the Search's)
//           crossings  the passes' crossing instants, TaiSeconds, in any order
//           window     the window, [start, end) in TaiSeconds (windowFromDates)
// Returned: *days      the number of distinct UTC calendar days on which a crossing within
//                      the window falls (crossings outside it are left out); 0 with none;
//                      written on success only
//           (function) TIME_OK; TIME_FAILED when the table cannot convert a crossing
// Notes:    1. days_with_pass = |{ UTC date of c : c in crossings, start <= c < end }|.
//           2. The date is the UTC day of the instant itself (not rounded to the second):
//              a crossing at 23:59:59.7 belongs to its day, one inside the leap second
//              23:59:60 to the day that ends with it.
// Calls:    crossingInWindow, LeapSecondTable::taiToUtcJd.
#include <algorithm>

#include "kova_conditions.h"

namespace kova {

int daysWithPass(const LeapSecondTable &leaps, const std::vector<TaiSeconds> &crossings,
                 const TaiWindow &window, int *days) {
  // Crossings in time order (a search's, in orbit order) have their days in order too: the
  // days are counted as they change, without a list. Out of order, the days are listed and
  // sorted.
  std::vector<double> dates;  // the day part of each UTC Julian date: the day's midnight
  bool ordered = true;
  int changes = 0;
  double lastDay = 0.0;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const TaiSeconds c = crossings[i];
    if (!crossingInWindow(window, c)) continue;
    JulianDatePair utc;
    const int status = leaps.taiToUtcJd(c, utc);
    if (status != TIME_OK && status != TIME_PREDICTED_LEAPS && status != TIME_IN_LEAP_SECOND) {
      return TIME_FAILED;
    }
    if (ordered) {
      if (changes == 0 || utc[0] > lastDay) {
        ++changes;
        lastDay = utc[0];
        continue;
      }
      if (utc[0] == lastDay) continue;
      ordered = false;                       // a day before the last: from here on, the list
      for (std::size_t k = 0; k < i; ++k) {  // converted before, without a failure
        if (!crossingInWindow(window, crossings[k])) continue;
        JulianDatePair earlier;
        leaps.taiToUtcJd(crossings[k], earlier);
        dates.push_back(earlier[0]);
      }
    }
    dates.push_back(utc[0]);
  }
  if (ordered) {
    *days = changes;
    return TIME_OK;
  }
  std::sort(dates.begin(), dates.end());
  *days = static_cast<int>(std::unique(dates.begin(), dates.end()) - dates.begin());
  return TIME_OK;
}

}  // namespace kova
