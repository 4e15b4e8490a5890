// kova::orbitIndexOf: the orbits of a Search, and the same orbits sorted by their
// maximum-latitude longitude, built once.
//
// Given:    data    the Search's data; both prediction tables read
// Returned: (value) the index: L and T of every orbit from the mission's first to its last
//                   plus the 16 orbits clampOrbitRange extends an empty range by (predictOrbits
//                   over that whole range), and the orbits sorted by L (buildLongitudeIndex)
// Notes:    predictOrbits gives each orbit its values independently of the range asked (the
//           first row listing the orbit, or the fit), so a query's orbits are this index's
//           entries for its range, exactly as find() computes them. The first caller builds
//           it (a few milliseconds for 100000 orbits) under data.indexOnce; every other
//           caller waits for it and then shares it, read only.
// Calls:    predictOrbits, buildLongitudeIndex.
#include "mission.h"
#include "search_impl.h"

namespace kova {

namespace {
constexpr int kEmptyRangeExtension = 16;  // clampOrbitRange's extension of an empty range
}  // namespace

const OrbitIndex &orbitIndexOf(const Search::Impl &data) {
  std::call_once(data.indexOnce, [&data] {
    auto index = std::make_unique<OrbitIndex>();
    index->first = mission::kFirstOrbit;
    index->last = mission::kLastOrbit + kEmptyRangeExtension;
    const std::size_t count = static_cast<std::size_t>(index->last - index->first) + 1;
    index->longitudes.assign(count, 0.0f);
    index->times.assign(count, 0.0);
    predictOrbits(data.fit.fit, data.table.table, index->first, index->last,
                  index->longitudes.data(), index->times.data());
    index->byLongitude = buildLongitudeIndex(index->longitudes);
    data.index = std::move(index);
  });
  return *data.index;
}

}  // namespace kova
