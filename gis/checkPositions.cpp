// checkPositions: whether a geometry's positions can be split and written (internal).
//
// Given:    path    the positions
//           what    "line" or "ring", for the message
// Returned: (value) ok, or kBadGeometry naming the first position (0-based) that is not
//                   finite, has a latitude outside -90 .. 90 or a longitude beyond
//                   kMaxUnwrappedLongitude degrees
#include <cmath>

#include "gis_internal.h"

namespace kova {
namespace gisdetail {

GisStatus checkPositions(const GeoPath &path, const char *what) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const GeoPosition &p = path[i];
    if (!(std::fabs(p.lon) <= kMaxUnwrappedLongitude) || !(p.lat >= -90.0 && p.lat <= 90.0)) {
      return failure(GisCode::kBadGeometry,
                     std::string(what) + " position " + std::to_string(i) + " (" +
                         numberText(p.lon) + ", " + numberText(p.lat) +
                         ") is not a longitude within 1e7 degrees and a latitude within "
                         "-90 .. 90");
    }
  }
  return GisStatus{};
}

}  // namespace gisdetail
}  // namespace kova
