// coveringRuns: the sorted positions whose longitude one step of the table covers.
//
// Given:    index  the orbits sorted by L (buildLongitudeIndex)
//           row    one row of the step table (widened limits, degrees)
// Returned: *runs  disjoint runs of positions [begin, end), ascending, holding exactly the
//                  positions p for which hitValue(row, index.longitudes[p]) != 0
// Notes:    hitValue covers L when lower < L < upper or L > wrap, for the ascending and the
//           descending limits. On sorted values, L > x holds from upper_bound(x) on and
//           L < x up to lower_bound(x), with the same single-precision comparisons, so each
//           of the four conditions is one run (possibly empty); the runs are then merged.
//           A wrap of 998.9999 (none) selects nothing.
#include <algorithm>

#include "covering_index.h"

namespace kova {

namespace {

std::uint32_t firstAbove(const std::vector<float> &sorted, float x) {
  return static_cast<std::uint32_t>(std::upper_bound(sorted.begin(), sorted.end(), x) -
                                    sorted.begin());
}

std::uint32_t firstNotBelow(const std::vector<float> &sorted, float x) {
  return static_cast<std::uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), x) -
                                    sorted.begin());
}

}  // namespace

void coveringRuns(const LongitudeIndex &index, const StepRow &row, std::vector<PositionRun> *runs) {
  const std::vector<float> &l = index.longitudes;
  const std::uint32_t all = static_cast<std::uint32_t>(l.size());
  PositionRun found[4] = {
      {firstAbove(l, row.ascLower), firstNotBelow(l, row.ascUpper)},
      {firstAbove(l, row.ascWrap), all},
      {firstAbove(l, row.descLower), firstNotBelow(l, row.descUpper)},
      {firstAbove(l, row.descWrap), all},
  };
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
