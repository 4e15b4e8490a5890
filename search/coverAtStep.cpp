// coverAtStep: what narrowestCoveringStep returns for an orbit whose narrowest covering step
// is known.
//
// Given:    table      the step table, rows 1 .. n
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees
//           step       its narrowest covering step k (narrowestSteps), 1 .. n
// Returned: (value)    the hit value of row k, its range in whole km, the upper limits U, D
//                      of row k, and U', D' of the last row narrowestCoveringStep tests: row
//                      k - 1 (the first that failed) when k > 1, else row 1
// Notes:    With the walk's own hitValue on row k, so that the segment is the one the walk
//           keeps; the range is cut toward zero to whole kilometres as the walk cuts it.
#include "covering_index.h"

namespace kova {

StepCover coverAtStep(const StepTable &table, float lonMaxLat, int step) {
  const StepRow &row = table.rows[step];
  const StepRow &tested = table.rows[step > 1 ? step - 1 : 1];
  StepCover cover;
  cover.segment = hitValue(row, lonMaxLat);
  cover.rangeKm = static_cast<int>(row.range);
  cover.ascUpper = row.ascUpper;
  cover.descUpper = row.descUpper;
  cover.ascUpperNarrower = tested.ascUpper;
  cover.descUpperNarrower = tested.descUpper;
  return cover;
}

}  // namespace kova
