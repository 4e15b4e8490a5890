// geosPolygons: a GEOS geometry of several polygons.
//
// Given:    context     the call's GEOS context
//           polygons    the polygons (as geosPolygon takes them)
//           collection  true for a GeometryCollection (whose parts may overlap)
// Returned: (value)     a Polygon for one polygon, a MultiPolygon for more (as given, not
//                       checked), or a GeometryCollection when asked; empty for none; null
//                       when GEOS refuses one
// Notes:    The collection takes its parts at once, and frees them itself when it fails.
// Calls:    geosPolygon, GEOSGeom_createCollection_r.
#include "area_detail.h"

namespace kova {
namespace area_detail {

GeosGeometry geosPolygons(const GeosContext &context, const std::vector<AreaPolygon> &polygons,
                          bool collection) {
  GEOSContextHandle_t h = context.handle();
  GeosGeometry none(nullptr, GeosDeleter{h});
  if (h == nullptr) return none;
  if (polygons.size() == 1 && !collection) return geosPolygon(context, polygons[0]);
  std::vector<GeosGeometry> parts;
  for (const AreaPolygon &polygon : polygons) {
    parts.push_back(geosPolygon(context, polygon));
    if (parts.back() == nullptr) return none;
  }
  std::vector<GEOSGeometry *> raw;
  for (GeosGeometry &part : parts) raw.push_back(part.get());
  const int type = collection ? GEOS_GEOMETRYCOLLECTION : GEOS_MULTIPOLYGON;
  GEOSGeometry *made = GEOSGeom_createCollection_r(h, type, raw.empty() ? nullptr : raw.data(),
                                                   static_cast<unsigned>(raw.size()));
  // The collection takes its parts at once, and frees them itself when it fails.
  for (GeosGeometry &part : parts) part.release();
  if (made == nullptr) return none;
  return GeosGeometry(made, GeosDeleter{h});
}

}  // namespace area_detail
}  // namespace kova
