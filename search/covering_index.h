// covering_index.h: finding the orbits whose swath can cover a point without testing every
// orbit. The orbits' maximum-latitude longitudes L are sorted once per search object; the
// covering limits of a step then select a few runs of consecutive sorted positions, and the
// narrowing from the widest step down is done on those runs instead of orbit by orbit.
// Every comparison is the one hitValue makes (strict, single precision), so the orbits
// found and their narrowest covering steps are exactly those narrowestCoveringStep gives.
#ifndef KOVA_SEARCH_COVERING_INDEX_H
#define KOVA_SEARCH_COVERING_INDEX_H

#include <cstdint>
#include <vector>

#include "pass_search.h"

namespace kova {

// The orbits sorted by L: longitudes[p] ascending, orbitIndex[p] the orbit's index (into the
// search's orbit arrays) of sorted position p; equal longitudes in orbit order. A NaN L,
// which covers nothing, is left out.
struct LongitudeIndex {
  std::vector<float> longitudes;
  std::vector<std::int32_t> orbitIndex;
};
LongitudeIndex buildLongitudeIndex(const std::vector<float> &longitudes);

// A run of sorted positions [begin, end).
struct PositionRun {
  std::uint32_t begin;
  std::uint32_t end;
};

// The positions each of hitValue's four conditions holds for on one row of the step table
// (lower < L < upper, L > wrap; ascending and descending), one run each, possibly empty.
struct RowRuns {
  PositionRun ascInterval, ascWrap, descInterval, descWrap;
};
RowRuns rowRuns(const LongitudeIndex &index, const StepRow &row);

// The positions whose L one row of the step table covers (hitValue(row, L) != 0), as
// disjoint runs in ascending order.
void coveringRuns(const LongitudeIndex &index, const StepRow &row, std::vector<PositionRun> *runs);

// Scratch of one caller (one thread), reused from query to query.
struct CoverScratch {
  std::vector<std::uint64_t> covered;   // bit i: orbit index i covered at the widest step
  std::vector<std::uint8_t> step;       // for a covered orbit: its narrowest covering step
  std::vector<std::uint8_t> ascending;  // for a covered orbit: 1 when its hit value at that
                                        // step is 1 (the ascending segment alone), else 0
  std::vector<PositionRun> alive, row, next;
};

// For every orbit covered at the widest step of the table: its bit in scratch->covered, its
// narrowest covering step in scratch->step and whether hitValue of that step's row is 1 in
// scratch->ascending (sized for orbitCount orbits; other bits cleared). Returns the number of
// covered orbits.
std::int64_t narrowestSteps(const LongitudeIndex &index, const StepTable &table,
                            std::size_t orbitCount, CoverScratch *scratch);

// What narrowestCoveringStep gives for an orbit whose narrowest covering step is `step`.
StepCover coverAtStep(const StepTable &table, float lonMaxLat, int step);

}  // namespace kova

#endif  // KOVA_SEARCH_COVERING_INDEX_H
