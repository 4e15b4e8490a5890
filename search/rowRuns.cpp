// rowRuns: the sorted positions for which each of hitValue's four conditions holds on one row
// of the step table.
//
// Given:    index  the orbits sorted by L (buildLongitudeIndex)
//           row    one row of the step table (widened limits, degrees)
// Returned: (value)  four runs of positions [begin, end), each possibly empty:
//                    ascInterval  ascLower < L < ascUpper
//                    ascWrap      L > ascWrap
//                    descInterval descLower < L < descUpper
//                    descWrap     L > descWrap
//                    so that hitValue(row, L) has 1 exactly at the positions of the first two
//                    runs and 2 exactly at those of the last two
// Notes:    On sorted values, L > x holds from upper_bound(x) on and L < x up to
//           lower_bound(x), with hitValue's own single-precision comparisons, so each
//           condition is one run. A wrap of 998.9999 (none) selects nothing; a NaN limit
//           selects nothing either way, as every comparison with it is false.
// Calls:    std::upper_bound, std::lower_bound.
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

RowRuns rowRuns(const LongitudeIndex &index, const StepRow &row) {
  const std::vector<float> &l = index.longitudes;
  const std::uint32_t all = static_cast<std::uint32_t>(l.size());
  return {
      {firstAbove(l, row.ascLower), firstNotBelow(l, row.ascUpper)},
      {firstAbove(l, row.ascWrap), all},
      {firstAbove(l, row.descLower), firstNotBelow(l, row.descUpper)},
      {firstAbove(l, row.descWrap), all},
  };
}

}  // namespace kova
