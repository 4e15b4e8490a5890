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
//           scratch->ascending  for each covered orbit, 1 when hitValue(row k, L) is 1 (the
//                             segment the walk keeps is then the ascending one), else 0
//                             (other entries unspecified)
//           (value)           the number of covered orbits
// Notes:    narrowestCoveringStep walks down from the widest step and stops at the first row
//           that does not cover; the narrowest step is the last covering one. Here the set of
//           positions still covered at every row so far ("alive", runs of sorted positions)
//           starts as row n's runs (coveringRuns) and is intersected with each narrower
//           row's runs in turn; the positions that drop out at row k have k + 1 as their
//           step, those left after row 1 have step 1. Each intersection costs a few runs,
//           whatever the number of orbits; each covered orbit is then written once.
//           The segment of a covered orbit (whether hitValue of its narrowest step's row is
//           1) comes from that row's four runs (rowRuns): the positions of one step are cut
//           at the runs' ends into pieces of one segment each, so no orbit is tested.
// Calls:    rowRuns, coveringRuns.
#include <algorithm>

#include "covering_index.h"

namespace kova {

namespace {

bool inRun(const PositionRun &r, std::uint32_t p) { return p >= r.begin && p < r.end; }

// 1 when hitValue(row, L) is 1 at position p, from the row's four runs.
std::uint8_t ascendingAlone(const RowRuns &row, std::uint32_t p) {
  const bool ascending = inRun(row.ascInterval, p) || inRun(row.ascWrap, p);
  const bool descending = inRun(row.descInterval, p) || inRun(row.descWrap, p);
  return ascending && !descending ? 1 : 0;
}

// Positions begin .. end - 1 have `step` as their narrowest covering step, whose row has the
// runs `row`. The positions are taken in pieces between the runs' ends, so that each piece
// has one segment, found once.
void assign(const LongitudeIndex &index, std::uint32_t begin, std::uint32_t end, int step,
            const RowRuns &row, CoverScratch *scratch) {
  const std::uint8_t k = static_cast<std::uint8_t>(step);
  std::uint32_t cuts[10];
  int n = 0;
  cuts[n++] = begin;
  for (const PositionRun &r : {row.ascInterval, row.ascWrap, row.descInterval, row.descWrap}) {
    for (const std::uint32_t c : {r.begin, r.end}) {
      if (c > begin && c < end) cuts[n++] = c;
    }
  }
  cuts[n++] = end;
  for (int i = 1; i < n; ++i) {  // insertion sort of at most ten cuts
    const std::uint32_t c = cuts[i];
    int j = i;
    for (; j > 0 && cuts[j - 1] > c; --j) cuts[j] = cuts[j - 1];
    cuts[j] = c;
  }
  for (int c = 0; c + 1 < n; ++c) {
    if (cuts[c] == cuts[c + 1]) continue;
    const std::uint8_t alone = ascendingAlone(row, cuts[c]);
    for (std::uint32_t p = cuts[c]; p < cuts[c + 1]; ++p) {
      const std::uint32_t j = static_cast<std::uint32_t>(index.orbitIndex[p]);
      scratch->covered[j >> 6] |= std::uint64_t{1} << (j & 63);
      scratch->step[j] = k;
      scratch->ascending[j] = alone;
    }
  }
}

}  // namespace

std::int64_t narrowestSteps(const LongitudeIndex &index, const StepTable &table,
                            std::size_t orbitCount, CoverScratch *scratch) {
  scratch->covered.assign((orbitCount + 63) / 64, 0);
  scratch->step.resize(orbitCount);
  scratch->ascending.resize(orbitCount);
  std::vector<PositionRun> &alive = scratch->alive;
  std::vector<PositionRun> &row = scratch->row;
  std::vector<PositionRun> &next = scratch->next;
  RowRuns wider = rowRuns(index, table.rows[table.n]);  // the runs of row k + 1 below
  coveringRuns(index, table.rows[table.n], &alive);
  std::int64_t count = 0;
  for (const PositionRun &r : alive) count += r.end - r.begin;
  for (int k = table.n - 1; k >= 1 && !alive.empty(); --k) {
    const RowRuns narrower = rowRuns(index, table.rows[k]);
    coveringRuns(index, table.rows[k], &row);
    next.clear();
    std::size_t first = 0;
    for (const PositionRun &a : alive) {
      std::uint32_t p = a.begin;  // positions of a before p are settled
      while (first < row.size() && row[first].end <= a.begin) ++first;
      for (std::size_t c = first; c < row.size() && row[c].begin < a.end; ++c) {
        const std::uint32_t lo = std::max(a.begin, row[c].begin);
        const std::uint32_t hi = std::min(a.end, row[c].end);
        if (p < lo) assign(index, p, lo, k + 1, wider, scratch);
        next.push_back({lo, hi});
        p = hi;
      }
      if (p < a.end) assign(index, p, a.end, k + 1, wider, scratch);
    }
    alive.swap(next);
    wider = narrower;
  }
  for (const PositionRun &a : alive) assign(index, a.begin, a.end, 1, wider, scratch);
  return count;
}

}  // namespace kova
