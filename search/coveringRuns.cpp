// coveringRuns: the sorted positions whose longitude one step of the table covers.
//
// Given:    index  the orbits sorted by L (buildLongitudeIndex)
//           row    one row of the step table (widened limits, degrees)
// Returned: *runs  disjoint runs of positions [begin, end), ascending, holding exactly the
//                  positions p for which hitValue(row, index.longitudes[p]) != 0
// Notes:    hitValue covers L when lower < L < upper or L > wrap, for the ascending and the
//           descending limits: each of the four conditions is one run of sorted positions
//           (rowRuns); the runs are merged here.
// Calls:    rowRuns.
#include <algorithm>

#include "covering_index.h"

namespace kova {

void coveringRuns(const LongitudeIndex &index, const StepRow &row, std::vector<PositionRun> *runs) {
  const RowRuns conditions = rowRuns(index, row);
  PositionRun found[4] = {conditions.ascInterval, conditions.ascWrap, conditions.descInterval,
                          conditions.descWrap};
  std::sort(std::begin(found), std::end(found),
            [](const PositionRun &a, const PositionRun &b) { return a.begin < b.begin; });
  runs->clear();
  for (const PositionRun &r : found) {
    if (r.begin >= r.end) continue;
    if (!runs->empty() && r.begin <= runs->back().end) {
      runs->back().end = std::max(runs->back().end, r.end);
    } else {
      runs->push_back(r);
    }
  }
}

}  // namespace kova
