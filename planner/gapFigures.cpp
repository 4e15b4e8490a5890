// gapFigures: the gaps between a point's successive crossings.
//
// Given:    crossings  the crossing instants of the point's passes, TaiSeconds, in any order
//                      (reordered here)
// Returned: *figures   with two crossings or more: hasGaps, and maxGapH, meanGapH,
//                      medianGapH, hours; with fewer, hasGaps false and the three untouched
// Notes:    The crossings are sorted (they usually come sorted already, in orbit order, and
//           are then only checked); a gap is the difference of two successive instants
//           divided by 3600, the mean their sum in that order divided by their number, the
//           median the middle gap, or the mean of the middle two for an even number (found
//           by selection, not by sorting the gaps). TAI is continuous, so a leap second does
//           not shorten a gap.
#include <algorithm>

#include "sites.h"

namespace {
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

void gapFigures(std::vector<double> *crossings, RevisitFigures *figures) {
  std::vector<double> &t = *crossings;
  if (t.size() < 2) {
    figures->hasGaps = false;
    return;
  }
  if (!std::is_sorted(t.begin(), t.end())) std::sort(t.begin(), t.end());
  std::vector<double> gaps(t.size() - 1);
  double sum = 0.0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    gaps[i - 1] = (t[i] - t[i - 1]) / kSecondsPerHour;
    sum += gaps[i - 1];
  }
  const std::size_t n = gaps.size();
  figures->hasGaps = true;
  figures->maxGapH = *std::max_element(gaps.begin(), gaps.end());
  figures->meanGapH = sum / static_cast<double>(n);
  const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(gaps.begin(), middle, gaps.end());
  if (n % 2 == 1) {
    figures->medianGapH = *middle;
  } else {
    const double below = *std::max_element(gaps.begin(), middle);
    figures->medianGapH = (below + *middle) / 2.0;
  }
}
