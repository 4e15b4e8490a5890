// geometryGeojson: a line or polygon as a GeoJSON geometry object.
//
// Given:    geometry  a LineString, MultiLineString, Polygon or MultiPolygon (as the split
//                     routines make them: a Polygon's ring closed)
//           number    the text of each coordinate (geojsonNumber: shortest round trip)
// Returned: (value)   {"type": "LineString", "coordinates": [[lon, lat], ...]} and likewise:
//                     MultiLineString [[[lon, lat], ...], ...], Polygon [[[lon, lat], ...]]
//                     (its one ring), MultiPolygon [[[[lon, lat], ...]], ...]; on one line
// Notes:    A LineString or Polygon takes its first part only; the split routines give
//           those types exactly one.
#include <algorithm>

#include "kova_gis.h"

namespace kova {

namespace {

void appendPath(const GeoPath &path, const std::function<std::string(double)> &number,
                std::string *out) {
  *out += '[';
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) *out += ", ";
    *out += '[' + number(path[i].lon) + ", " + number(path[i].lat) + ']';
  }
  *out += ']';
}

}  // namespace

std::string geometryGeojson(const GeoGeometry &geometry,
                            const std::function<std::string(double)> &number) {
  using Type = GeoGeometry::Type;
  const char *name = "LineString";
  int depth = 0;  // the brackets round each path
  bool many = false;
  switch (geometry.type) {
    case Type::kLineString:
      break;
    case Type::kMultiLineString:
      name = "MultiLineString";
      many = true;
      break;
    case Type::kPolygon:
      name = "Polygon";
      depth = 1;
      break;
    case Type::kMultiPolygon:
      name = "MultiPolygon";
      depth = 1;
      many = true;
      break;
  }
  std::string out = std::string("{\"type\": \"") + name + "\", \"coordinates\": ";
  const std::size_t count =
      many ? geometry.parts.size() : std::min<std::size_t>(1, geometry.parts.size());
  if (many) out += '[';
  for (std::size_t p = 0; p < count; ++p) {
    if (p > 0) out += ", ";
    for (int d = 0; d < depth; ++d) out += '[';
    appendPath(geometry.parts[p], number, &out);
    for (int d = 0; d < depth; ++d) out += ']';
  }
  if (many) out += ']';
  if (!many && count == 0) out += "[]";
  out += '}';
  return out;
}

}  // namespace kova
