// fillStepTable: the step table of a search, from the search's own bounds call.
//
// Given:    radius      search radius, km (0 .. 800), by address
//           stepBounds  the search's bounds call for one swath width (km): it fills the six
//                       limits and returns true, or returns false when the search cannot go
//                       on (a bounds error)
// Returned: radius      the radius searched, 20 * n km (searchStepCount)
//           table       n and rows 1 .. n (row k from the bounds of width 40 * k km)
//           (function)  true, or false as soon as stepBounds returns false (the rows from
//                       that step on are not set)
// Notes:    The width is formed in double and held in single precision, as the searches
//           always have.
// Calls:    searchStepCount, stepBounds, storeStepRow.
#include "pass_search.h"

bool fillStepTable(float *radius, StepTable *table,
                   const std::function<bool(float width, StepBounds *bounds)> &stepBounds) {
  table->n = searchStepCount(radius);
  for (int k = 1; k <= table->n; ++k) {
    const float width = static_cast<float>(2.0 * kova::mission::kStepKm * k);
    StepBounds bounds;
    if (!stepBounds(width, &bounds)) {
      return false;
    }
    storeStepRow(&table->rows[k], bounds, k);
  }
  return true;
}
