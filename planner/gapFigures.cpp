// gapFigures: the gaps between a point's successive crossings.
//
// Given:    crossings  the crossing instants of the point's passes, TaiSeconds, in any order
//                      (overwritten: the caller's scratch)
// Returned: *figures   with two crossings or more: hasGaps, and maxGapH, meanGapH,
//                      medianGapH, hours; with fewer, hasGaps false and the three untouched
// Notes:    The crossings are sorted (they usually come sorted already, in orbit order, and
//           are then only checked); a gap is the difference of two successive instants
//           divided by 3600, the mean their sum in that order divided by their number, the
//           median the middle gap, or the mean of the middle two for an even number (found
//           by selection, not by sorting the gaps: many gaps are first dealt into buckets of
//           their value, and only the bucket holding the rank is searched). TAI is continuous, so a leap second does
//           not shorten a gap.
#include <algorithm>

#include "sites.h"

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr std::size_t kBuckets = 4096;
constexpr std::size_t kSmall = 256;  // below this, selection on the values themselves

// The value of rank k (0-based) of the values, as if they were sorted; *values is reordered.
// Many values are first dealt into buckets by (v - least) * scale, which never decreases as v
// grows, so that every value of a lower bucket is at most every value of a higher one; the
// rank then lies in one bucket, whose values alone are selected among.
double rankedValue(std::vector<double> *values, std::size_t k) {
  std::vector<double> &v = *values;
  if (v.size() < kSmall) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
  }
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  const double least = *lo;
  const double span = *hi - least;
  if (!(span > 0.0)) return least;
  const double scale = static_cast<double>(kBuckets - 1) / span;
  std::vector<std::uint32_t> count(kBuckets, 0);
  for (double x : v) ++count[static_cast<std::size_t>((x - least) * scale)];
  std::size_t bucket = 0;
  std::size_t below = 0;
  while (below + count[bucket] <= k) below += count[bucket++];
  std::vector<double> inBucket;
  inBucket.reserve(count[bucket]);
  for (double x : v) {
    if (static_cast<std::size_t>((x - least) * scale) == bucket) inBucket.push_back(x);
  }
  const std::size_t rank = k - below;
  std::nth_element(inBucket.begin(), inBucket.begin() + static_cast<std::ptrdiff_t>(rank),
                   inBucket.end());
  return inBucket[rank];
}

}  // namespace

void gapFigures(std::vector<double> *crossings, RevisitFigures *figures) {
  std::vector<double> &t = *crossings;
  if (t.size() < 2) {
    figures->hasGaps = false;
    return;
  }
  if (!std::is_sorted(t.begin(), t.end())) std::sort(t.begin(), t.end());
  // The gaps replace the instants in place: gap i - 1 is written once instant i - 1 is no
  // longer needed.
  double sum = 0.0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    t[i - 1] = (t[i] - t[i - 1]) / kSecondsPerHour;
    sum += t[i - 1];
  }
  t.pop_back();
  std::vector<double> &gaps = t;
  const std::size_t n = gaps.size();
  figures->hasGaps = true;
  figures->maxGapH = *std::max_element(gaps.begin(), gaps.end());
  figures->meanGapH = sum / static_cast<double>(n);
  if (n % 2 == 1) {
    figures->medianGapH = rankedValue(&gaps, n / 2);
  } else {
    const double below = rankedValue(&gaps, n / 2 - 1);
    figures->medianGapH = (below + rankedValue(&gaps, n / 2)) / 2.0;
  }
}
