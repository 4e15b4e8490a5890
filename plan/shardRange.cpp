// shardRange: the part of a run that one shard searches.
//
// Given:    total   the number of sites or cells of the whole run
//           k, n    shard k of n, 1 <= k <= n (the caller checked them)
// Returned: *begin, *end  the half-open range of items [begin, end) of shard k:
//                   begin = floor(total * (k - 1) / n), end = floor(total * k / n)
// Notes:    The n parts are consecutive, cover 0 .. total exactly once and differ in size
//           by at most one item, so that the shards' outputs concatenated in order are the
//           whole run's. The products are formed in 64 bits: a run holds at most some
//           tens of millions of items (kMaxGridCells, kMaxSitesFileBytes) and the command
//           line allows at most kMaxShards shards, far below the 2^63 they could reach.
#include "plan.h"

namespace kova {

void shardRange(std::int64_t total, int k, int n, std::int64_t *begin, std::int64_t *end) {
  *begin = total * (k - 1) / n;
  *end = total * k / n;
}

}  // namespace kova
