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
// Notes:    The crossings (crossing TAI, full precision) are sorted before the gaps are
//           taken, so that each gap is the time from one crossing to the next even if an
//           orbit's crossing should fall before its predecessor's. A gap is the difference
//           of two TAI instants divided by 3600; the mean is the sum of the gaps divided by
//           their number; the median of an even number of gaps is the mean of the middle
//           two. TAI is continuous, so a leap second does not shorten a gap.
#include <algorithm>

#include "sites.h"

namespace {
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

RevisitFigures revisitFigures(const std::vector<SitePass> &passes) {
  RevisitFigures figures;
  figures.passes = static_cast<int>(passes.size());
  if (passes.empty()) return figures;
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<double> crossings;
  crossings.reserve(passes.size());
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const SitePass &p = passes[i];
    if (p.pass.segment == kova::Segment::kAscending) {
      ++figures.ascending;
    } else {
      ++figures.descending;
    }
    if (p.lmst >= "06:00:00" && p.lmst < "18:00:00") ++figures.dayPasses;
    if (p.pass.crossingTai < passes[first].pass.crossingTai) first = i;
    if (p.pass.crossingTai > passes[last].pass.crossingTai) last = i;
    crossings.push_back(p.pass.crossingTai);
  }
  figures.firstUtc = passes[first].crossingUtc;
  figures.lastUtc = passes[last].crossingUtc;
  if (crossings.size() < 2) return figures;

  std::sort(crossings.begin(), crossings.end());
  std::vector<double> gaps;
  gaps.reserve(crossings.size() - 1);
  double sum = 0.0;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    const double gap = (crossings[i] - crossings[i - 1]) / kSecondsPerHour;
    gaps.push_back(gap);
    sum += gap;
  }
  std::sort(gaps.begin(), gaps.end());
  const std::size_t n = gaps.size();
  figures.hasGaps = true;
  figures.maxGapH = gaps.back();
  figures.meanGapH = sum / static_cast<double>(n);
  figures.medianGapH = n % 2 == 1 ? gaps[n / 2] : (gaps[n / 2 - 1] + gaps[n / 2]) / 2.0;
  return figures;
}
