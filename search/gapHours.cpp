// gapHours: the gaps between successive instants, in hours: the revisit figures of a point's
// crossings and of an area's passes.
//
// Given:    instants  TaiSeconds, in any order: the pointer form overwrites them (the
//                     caller's scratch, reused from call to call), the value form its copy
// Returned: (value)   with two instants or more: hasGaps, and maxGapH, meanGapH, medianGapH,
//                     hours; with fewer, hasGaps false and the figures 0
// Notes:    The instants are sorted (they usually come sorted already, in orbit order, and
//           are then only checked); a gap is the difference of two successive instants
//           divided by 3600, the mean their sum in that order divided by their number, the
//           median the middle gap, or the mean of the middle two for an even number (found
//           by selection, not by sorting the gaps: many gaps are first dealt into buckets of
//           their value, and only the bucket holding the rank is searched; the buckets are
//           the thread's own, allocated once). TAI is continuous, so a leap second lengthens
//           the gap it falls in by its second.
// Calls:    std::sort, std::nth_element.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "kova_search.h"

namespace kova {

namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr std::size_t kBuckets = 4096;
constexpr std::size_t kSmall = 256;  // below this, selection on the values themselves

// The values of ranks k and k + 1 (0-based; k + 1 only when `two`) of the values, as if they
// were sorted; *values is reordered. Many values are first dealt into buckets by
// (v - least) * scale, which never decreases as v grows, so that every value of a lower
// bucket is at most every value of a higher one; the ranks then lie in one bucket or two
// neighbouring ones, whose values alone are selected among.
void rankedValues(std::vector<double> *values, std::size_t k, bool two, double *atK,
                  double *afterK) {
  std::vector<double> &v = *values;
  // The buckets' counts and the values of the ranks' buckets: the thread's own, kept from
  // call to call, so that a run of many points allocates them once per thread.
  thread_local std::vector<std::uint32_t> count;
  thread_local std::vector<double> small;
  std::vector<double> *pool = &v;
  std::size_t rank = k;
  if (v.size() >= kSmall) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const double least = *lo;
    const double span = *hi - least;
    if (span > 0.0) {
      const double scale = static_cast<double>(kBuckets - 1) / span;
      count.assign(kBuckets, 0);
      for (double x : v) ++count[static_cast<std::size_t>((x - least) * scale)];
      std::size_t first = 0;
      std::size_t below = 0;
      while (below + count[first] <= k) below += count[first++];
      std::size_t last = first;
      std::size_t upTo = below + count[first];
      while (two && upTo <= k + 1) upTo += count[++last];
      small.clear();
      small.reserve(upTo - below);
      for (double x : v) {
        const std::size_t b = static_cast<std::size_t>((x - least) * scale);
        if (b >= first && b <= last) small.push_back(x);
      }
      pool = &small;
      rank = k - below;
    }
  }
  std::vector<double> &p = *pool;
  const auto at = p.begin() + static_cast<std::ptrdiff_t>(rank);
  std::nth_element(p.begin(), at, p.end());
  *atK = *at;
  if (two) *afterK = *std::min_element(at + 1, p.end());
}

}  // namespace

GapHours gapHours(std::vector<double> *instants) {
  GapHours figures;
  std::vector<double> &t = *instants;
  if (t.size() < 2) return figures;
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
  figures.hasGaps = true;
  figures.maxGapH = *std::max_element(gaps.begin(), gaps.end());
  figures.meanGapH = sum / static_cast<double>(n);
  double middle = 0.0;
  double next = 0.0;
  if (n % 2 == 1) {
    rankedValues(&gaps, n / 2, false, &middle, &next);
    figures.medianGapH = middle;
  } else {
    rankedValues(&gaps, n / 2 - 1, true, &middle, &next);
    figures.medianGapH = (middle + next) / 2.0;
  }
  return figures;
}

GapHours gapHours(std::vector<double> instants) { return gapHours(&instants); }

}  // namespace kova
