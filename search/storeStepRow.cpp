// storeStepRow: one row of a search's step table, from the swath bounds of that step.
//
// Given:    bounds   the six limits BNDspatialBound gave for step k (swath 40 * k km wide),
//                    degrees, single precision
//           k        the step, 1 .. 40
// Returned: row      lower limits and wraps lowered by 0.0001 degree, upper limits raised
//                    by it; range = 20 * k km
// Notes:    Each widening is made in double precision on the single-precision limit and
//           stored back in single precision, so that an L on a limit itself counts as
//           covering under the strict comparisons of hitValue. A wrap that the bounds left
//           at 999 (none) becomes 998.9999, above every longitude, and never matches.
//           The range is computed in double precision and stored in single precision.
#include "pass_search.h"

namespace {

constexpr double kLimitWidening = 0.0001;  // degrees

float widened(float limit, double by) {
  return static_cast<float>(static_cast<double>(limit) + by);
}

}  // namespace

void storeStepRow(StepRow *row, const StepBounds &bounds, int k) {
  row->ascLower = widened(bounds.ascLower, -kLimitWidening);
  row->ascUpper = widened(bounds.ascUpper, kLimitWidening);
  row->descLower = widened(bounds.descLower, -kLimitWidening);
  row->descUpper = widened(bounds.descUpper, kLimitWidening);
  row->ascWrap = widened(bounds.ascWrap, -kLimitWidening);
  row->descWrap = widened(bounds.descWrap, -kLimitWidening);
  row->range = static_cast<float>(20.0 * k);
}
