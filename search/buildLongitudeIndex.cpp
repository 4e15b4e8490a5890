// buildLongitudeIndex: the orbits sorted by their maximum-latitude longitude.
//
// Given:    longitudes  L of every orbit of the search, degrees, single precision, by orbit
//                       index
// Returned: (value)     the sorted longitudes and, for each sorted position, the orbit index
// Notes:    Sorted by the single-precision value (so that -0 and 0 compare equal, as in
//           hitValue), equal values in orbit order. A NaN, for which every comparison of
//           hitValue is false, can never be covered and is left out (it would also break
//           the ordering). Built once per search object: 100000 orbits sort in a few
//           milliseconds.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "covering_index.h"

namespace kova {

LongitudeIndex buildLongitudeIndex(const std::vector<float> &longitudes) {
  std::vector<std::int32_t> order;
  order.reserve(longitudes.size());
  for (std::size_t i = 0; i < longitudes.size(); ++i) {
    if (!std::isnan(longitudes[i])) order.push_back(static_cast<std::int32_t>(i));
  }
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return longitudes[static_cast<std::size_t>(a)] < longitudes[static_cast<std::size_t>(b)];
  });
  LongitudeIndex index;
  index.orbitIndex = std::move(order);
  index.longitudes.reserve(index.orbitIndex.size());
  for (std::int32_t j : index.orbitIndex) {
    index.longitudes.push_back(longitudes[static_cast<std::size_t>(j)]);
  }
  return index;
}

}  // namespace kova
