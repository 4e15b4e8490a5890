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
constexpr std::size_t kCounts = 4;   // counts per bucket, added to in turn
constexpr std::size_t kSmall = 256;  // below this, selection on the values themselves

// The values of ranks k and k + 1 (0-based; k + 1 only when `two`) of the values, as if they
// were sorted, given their least and greatest; *values is reordered. Many values are first
// dealt into buckets by (v - least) * scale, which never decreases as v grows, so that every
// value of a lower bucket is at most every value of a higher one; the ranks then lie in one
// bucket or two neighbouring ones, whose values alone are selected among.
void rankedValues(std::vector<double> *values, double least, double most, std::size_t k, bool two,
                  double *atK, double *afterK) {
  std::vector<double> &v = *values;
  // The buckets' counts and the values of the ranks' buckets: the thread's own, kept from
  // call to call, so that a run of many points allocates them once per thread.
  thread_local std::vector<std::uint32_t> count;
  thread_local std::vector<double> small;
  std::vector<double> *pool = &v;
  std::size_t rank = k;
  const double span = most - least;
  if (v.size() >= kSmall && span > 0.0) {
    const double scale = static_cast<double>(kBuckets - 1) / span;
    const auto bucketOf = [&](double x) { return static_cast<std::size_t>((x - least) * scale); };
    // A point's gaps crowd into few values (its orbits' periods), so that one count would
    // be added to over and over, each addition waiting for the last: four counts per
    // bucket, taken in turn, let four additions go at once.
    count.assign(kCounts * kBuckets, 0);
    std::uint32_t *const c = count.data();
    const std::size_t n = v.size();
    std::size_t i = 0;
    for (; i + kCounts <= n; i += kCounts) {
      ++c[bucketOf(v[i])];
      ++c[kBuckets + bucketOf(v[i + 1])];
      ++c[2 * kBuckets + bucketOf(v[i + 2])];
      ++c[3 * kBuckets + bucketOf(v[i + 3])];
    }
    for (; i < n; ++i) ++c[bucketOf(v[i])];
    for (std::size_t b = 0; b < kBuckets; ++b) {
      c[b] += c[kBuckets + b] + c[2 * kBuckets + b] + c[3 * kBuckets + b];
    }
    std::size_t first = 0;
    std::size_t below = 0;
    while (below + c[first] <= k) below += c[first++];
    std::size_t last = first;
    std::size_t upTo = below + c[first];
    while (two && upTo <= k + 1) upTo += c[++last];
    // The values of buckets first .. last, in their order, written without a branch: each
    // value is stored, and kept by moving on only when its bucket is one of those.
    small.resize(n);
    double *const kept = small.data();
    std::size_t taken = 0;
    for (const double x : v) {
      kept[taken] = x;
      taken += bucketOf(x) - first <= last - first ? 1 : 0;
    }
    small.resize(taken);
    pool = &small;
    rank = k - below;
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
  // The least and greatest gap come with the sum, in the same pass.
  double sum = 0.0;
  double least = (t[1] - t[0]) / kSecondsPerHour;
  double most = least;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const double gap = (t[i] - t[i - 1]) / kSecondsPerHour;
    t[i - 1] = gap;
    sum += gap;
    least = std::min(least, gap);
    most = std::max(most, gap);
  }
  t.pop_back();
  std::vector<double> &gaps = t;
  const std::size_t n = gaps.size();
  figures.hasGaps = true;
  figures.maxGapH = most;
  figures.meanGapH = sum / static_cast<double>(n);
  double middle = 0.0;
  double next = 0.0;
  if (n % 2 == 1) {
    rankedValues(&gaps, least, most, n / 2, false, &middle, &next);
    figures.medianGapH = middle;
  } else {
    rankedValues(&gaps, least, most, n / 2 - 1, true, &middle, &next);
    figures.medianGapH = (middle + next) / 2.0;
  }
  return figures;
}

GapHours gapHours(std::vector<double> instants) { return gapHours(&instants); }

}  // namespace kova
