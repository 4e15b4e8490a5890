// revisitFigures: how often a point is seen, from its passes.
//
// Given:    passes   one point's passes, in orbit order, with their ISO texts
// Returned: (value)  passes     the number of passes
//                    ascending, descending  passes of each segment (an orbit covering the
//                               point on both counts as descending, as the search says)
//                    dayPasses  passes whose local mean solar time, as written (hh:mm:ss,
//                               rounded to the second), is 06:00:00 or later and before
//                               18:00:00: the sunlit ones, for optical measurements
//                    firstUtc, lastUtc  the ISO texts of the earliest and latest crossing
//                               (empty with no pass)
//                    hasGaps    two passes or more; then maxGapH, meanGapH, medianGapH:
//                               the largest, mean and median time between successive
//                               crossings, hours
// Notes:    The gaps are gapHours' of the crossing instants (TAI, full precision).
//           Calls: setGapFigures.
#include "plan.h"

namespace kova {

RevisitFigures revisitFigures(const std::vector<PassRecord> &passes) {
  RevisitFigures figures;
  figures.passes = static_cast<int>(passes.size());
  if (passes.empty()) return figures;
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<double> crossings;
  crossings.reserve(passes.size());
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const PassRecord &p = passes[i];
    if (p.pass.segment == kova::Segment::kAscending) {
      ++figures.ascending;
    } else {
      ++figures.descending;
    }
    if (p.lmst >= "06:00:00" && p.lmst < "18:00:00") ++figures.dayPasses;
    if (p.sunElevationDeg > 0.0) ++figures.sunlitPasses;
    if (p.pass.crossingTai < passes[first].pass.crossingTai) first = i;
    if (p.pass.crossingTai > passes[last].pass.crossingTai) last = i;
    crossings.push_back(p.pass.crossingTai);
  }
  figures.firstUtc = passes[first].crossingUtc;
  figures.lastUtc = passes[last].crossingUtc;
  setGapFigures(&crossings, &figures);
  return figures;
}

}  // namespace kova
