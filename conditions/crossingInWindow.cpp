// crossingInWindow: whether a crossing lies in a window.
//
// Given:    window       [start, end), TaiSeconds (windowFromDates)
//           crossingTai  the crossing instant, TaiSeconds
// Returned: (function)   start <= crossingTai < end
// Notes:    The start is in and the end is out, so that the windows of successive date
//           ranges (11-01 .. 11-15, then 11-16 .. 11-30) hold every crossing exactly once.
//           NaN lies in no window.
// Calls:    nothing.
#include "kova_conditions.h"

namespace kova {

bool crossingInWindow(const TaiWindow &window, TaiSeconds crossingTai) {
  return crossingTai >= window.start && crossingTai < window.end;
}

}  // namespace kova
