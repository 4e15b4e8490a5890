// narrowestCoveringStep: the narrowest step of swath half-width that still covers the point.
//
// Given:    table      the step table: n steps (1 .. 40), rows 1 .. n
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees
// Returned: cover      the covering step found: its hit value, its range in whole km, and
//                      the upper limits U, D of that step and U', D' of the last row tested
//           (value)    the hit value (1, 2 or 3); 0 when the widest step, n, does not cover
//                      L, and *cover is then left as it was
// Notes:    The widest step is tested first, then k = n - 1, n - 2, .. while the swath still
//           covers: each covering step replaces the hit value, range, U and D; the walk
//           ends at the first step that no longer covers, or after step 1. U' and D' are
//           the upper limits of the last row tested (the failing row, or row 1 when row 1
//           covered); with one step, U' = U and D' = D. Swaths grow with k, so the first
//           failure ends the walk: every narrower swath fails too.
//           The range is cut toward zero to whole kilometres.
// Calls:    hitValue (inlined: kova::detail::hitValueAt).
#include "pass_search.h"
#include "search_inline.h"

int narrowestCoveringStep(const StepTable &table, float lonMaxLat, StepCover *cover) {
  const StepRow *const steps = table.rows;
  int k = table.n;
  int segment = kova::detail::hitValueAt(steps[k], lonMaxLat);
  if (segment == 0) {
    return 0;
  }
  float range = steps[k].range;
  float ascUpper = steps[k].ascUpper;
  float descUpper = steps[k].descUpper;
  float ascUpperNarrower = ascUpper;
  float descUpperNarrower = descUpper;
  while (k > 1) {
    --k;
    const int hit = kova::detail::hitValueAt(steps[k], lonMaxLat);
    ascUpperNarrower = steps[k].ascUpper;
    descUpperNarrower = steps[k].descUpper;
    if (hit == 0) {
      break;
    }
    segment = hit;
    range = steps[k].range;
    ascUpper = steps[k].ascUpper;
    descUpper = steps[k].descUpper;
  }
  cover->segment = segment;
  cover->rangeKm = static_cast<int>(range);
  cover->ascUpper = ascUpper;
  cover->descUpper = descUpper;
  cover->ascUpperNarrower = ascUpperNarrower;
  cover->descUpperNarrower = descUpperNarrower;
  return segment;
}
