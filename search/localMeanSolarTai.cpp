// kova::localMeanSolarTai: the instant whose UTC clock reads a pass's local mean solar time.
//
// Given:    longitude    the point's longitude, degrees, single precision, not normalised
//           crossingTai  the pass's crossing of that longitude, TaiSeconds
// Returned: (longitude * 3600) / 15 + crossingTai, TaiSeconds: 3600 s per 15 degrees east,
//           in double precision in this order (the search's own).
// Notes:    A longitude and the same longitude +-360 give instants a whole day apart, hence
//           the same clock time unless a leap second lies between them.
// Calls:    nothing.
#include "kova_search.h"

namespace kova {

namespace {
constexpr double kSecondsPerHour = 3600.0;
constexpr double kDegreesPerHour = 15.0;
}  // namespace

double localMeanSolarTai(float longitude, double crossingTai) {
  return (static_cast<double>(longitude) * kSecondsPerHour) / kDegreesPerHour + crossingTai;
}

}  // namespace kova
