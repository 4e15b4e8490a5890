// pointList: points of a curve as the point map draws them.
//
// Given:    pr      the map's projection (plate carree centred on the point)
//           points  geodetic latitude and longitude, degrees
// Returned: (value) "x,y x,y ...": each point projected on the canvas, px, to 0.1 px, as an
//           SVG points list
// Calls:    nothing.
#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::format;

std::string pointList(const Projection &pr, const std::vector<GeoPoint> &points) {
  std::string list;
  list.reserve(points.size() * 12);
  for (const GeoPoint &p : points) {
    if (!list.empty()) list += ' ';
    list += format("%.1f,%.1f", pr.x(p.lon), pr.y(p.lat));
  }
  return list;
}

}  // namespace pointmap
}  // namespace kova
