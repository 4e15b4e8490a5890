// gapHours: the gaps between successive instants, in hours.
//
// Given:    instants  TaiSeconds, in any order (the function's own copy, sorted here)
// Returned: (value)   with two instants or more: hasGaps, and the largest, the mean and the
//                     median of the gaps between successive instants, hours; with fewer,
//                     hasGaps false and the figures 0
// Notes:    A gap is the difference of two successive sorted instants divided by 3600; the
//           mean is their sum in order divided by their number; the median the middle gap
//           of the gaps sorted, or the mean of the middle two for an even number. TAI is
//           continuous, so a leap second lengthens the gap it falls in by its second. The
//           figures of a point's passes are defined the same way.
// Calls:    std::sort.
#include <algorithm>

#include "kova_area.h"

namespace kova {

namespace {
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

GapHours gapHours(std::vector<double> instants) {
  GapHours figures;
  if (instants.size() < 2) return figures;
  std::sort(instants.begin(), instants.end());
  std::vector<double> gaps;
  gaps.reserve(instants.size() - 1);
  double sum = 0.0;
  for (std::size_t i = 1; i < instants.size(); ++i) {
    gaps.push_back((instants[i] - instants[i - 1]) / kSecondsPerHour);
    sum += gaps.back();
  }
  figures.hasGaps = true;
  figures.maxGapH = *std::max_element(gaps.begin(), gaps.end());
  figures.meanGapH = sum / static_cast<double>(gaps.size());
  std::sort(gaps.begin(), gaps.end());
  const std::size_t n = gaps.size();
  figures.medianGapH = n % 2 == 1 ? gaps[n / 2] : (gaps[n / 2 - 1] + gaps[n / 2]) / 2.0;
  return figures;
}

}  // namespace kova
