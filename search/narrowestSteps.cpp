// narrowestSteps: the orbits a point search covers and each one's narrowest covering step,
// found on runs of the sorted longitudes instead of orbit by orbit.
//
// Given:    index       the orbits sorted by L (buildLongitudeIndex)
//           table       the point's step table, rows 1 .. n
//           orbitCount  the number of orbits the index was built from
// Returned: scratch->covered  one bit per orbit index: set when hitValue(row n, L) != 0,
//                             that is when narrowestCoveringStep would not return 0
//           scratch->step     for each covered orbit, the step k at which
//                             narrowestCoveringStep stops: the smallest k such that rows
//                             k .. n all cover L (other entries unspecified)
//           (value)           the number of covered orbits
// Notes:    narrowestCoveringStep walks down from the widest step and stops at the first row
//           that does not cover; the narrowest step is the last covering one. Here the set of
//           positions still covered at every row so far ("alive", runs of sorted positions)
//           starts as row n's runs (coveringRuns) and is intersected with each narrower
//           row's runs in turn; the positions that drop out at row k have k + 1 as their
//           step, those left after row 1 have step 1. Each intersection costs a few runs,
//           whatever the number of orbits; each covered orbit is then written once.
//           Calls: coveringRuns.
#include <algorithm>

#include "covering_index.h"

namespace kova {

namespace {

void assign(const LongitudeIndex &index, std::uint32_t begin, std::uint32_t end, int step,
            CoverScratch *scratch) {
  const std::uint8_t k = static_cast<std::uint8_t>(step);
  for (std::uint32_t p = begin; p < end; ++p) {
    const std::uint32_t j = static_cast<std::uint32_t>(index.orbitIndex[p]);
    scratch->covered[j >> 6] |= std::uint64_t{1} << (j & 63);
    scratch->step[j] = k;
  }
}

}  // namespace

std::int64_t narrowestSteps(const LongitudeIndex &index, const StepTable &table,
                            std::size_t orbitCount, CoverScratch *scratch) {
  scratch->covered.assign((orbitCount + 63) / 64, 0);
  scratch->step.resize(orbitCount);
  std::vector<PositionRun> &alive = scratch->alive;
  std::vector<PositionRun> &row = scratch->row;
  std::vector<PositionRun> &next = scratch->next;
  coveringRuns(index, table.rows[table.n], &alive);
  std::int64_t count = 0;
  for (const PositionRun &r : alive) count += r.end - r.begin;
  for (int k = table.n - 1; k >= 1 && !alive.empty(); --k) {
    coveringRuns(index, table.rows[k], &row);
    next.clear();
    std::size_t first = 0;
    for (const PositionRun &a : alive) {
      std::uint32_t p = a.begin;  // positions of a before p are settled
      while (first < row.size() && row[first].end <= a.begin) ++first;
      for (std::size_t c = first; c < row.size() && row[c].begin < a.end; ++c) {
        const std::uint32_t lo = std::max(a.begin, row[c].begin);
        const std::uint32_t hi = std::min(a.end, row[c].end);
        if (p < lo) assign(index, p, lo, k + 1, scratch);
        next.push_back({lo, hi});
        p = hi;
      }
      if (p < a.end) assign(index, p, a.end, k + 1, scratch);
    }
    alive.swap(next);
  }
  for (const PositionRun &a : alive) assign(index, a.begin, a.end, 1, scratch);
  return count;
}

}  // namespace kova
