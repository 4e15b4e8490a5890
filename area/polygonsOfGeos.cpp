// polygonsOfGeos: the polygons of a GEOS geometry as plain rings.
//
// Given:    context   the call's GEOS context
//           geometry  any GEOS geometry
// Returned: *polygons the polygonal parts (a Polygon, a MultiPolygon's parts, or those
//                     within a collection at any depth) appended, outer ring first; empty
//                     polygons, points and lines are left out
//           (function) false when GEOS cannot give the parts
// Notes:    Coordinates come out of GEOS's coordinate buffers unchanged.
// Calls:    GEOSGeomTypeId_r, GEOSGetExteriorRing_r, GEOSGetInteriorRingN_r,
//           GEOSGetGeometryN_r, GEOSGeom_getCoordSeq_r, GEOSCoordSeq_copyToBuffer_r.
#include "area_detail.h"

namespace kova {
namespace area_detail {

namespace {

bool ringFromGeos(GEOSContextHandle_t h, const GEOSGeometry *ring, std::vector<LonLat> *out) {
  const GEOSCoordSequence *sequence = GEOSGeom_getCoordSeq_r(h, ring);
  unsigned size = 0;
  if (sequence == nullptr || GEOSCoordSeq_getSize_r(h, sequence, &size) == 0) return false;
  std::vector<double> xy(static_cast<std::size_t>(size) * 2);
  if (size > 0 && GEOSCoordSeq_copyToBuffer_r(h, sequence, xy.data(), 0, 0) == 0) return false;
  out->clear();
  out->reserve(size);
  for (unsigned i = 0; i < size; ++i) out->push_back({xy[2 * i], xy[2 * i + 1]});
  return true;
}

}  // namespace

bool polygonsOfGeos(const GeosContext &context, const GEOSGeometry *geometry,
                    std::vector<AreaPolygon> *polygons) {
  GEOSContextHandle_t h = context.handle();
  if (h == nullptr || geometry == nullptr) return false;
  const int type = GEOSGeomTypeId_r(h, geometry);
  if (type == GEOS_POLYGON) {
    if (GEOSisEmpty_r(h, geometry) == 1) return true;
    AreaPolygon polygon;
    polygon.rings.emplace_back();
    const GEOSGeometry *shell = GEOSGetExteriorRing_r(h, geometry);
    if (shell == nullptr || !ringFromGeos(h, shell, &polygon.rings.back())) return false;
    const int holes = GEOSGetNumInteriorRings_r(h, geometry);
    if (holes < 0) return false;
    for (int i = 0; i < holes; ++i) {
      polygon.rings.emplace_back();
      const GEOSGeometry *hole = GEOSGetInteriorRingN_r(h, geometry, i);
      if (hole == nullptr || !ringFromGeos(h, hole, &polygon.rings.back())) return false;
    }
    polygons->push_back(std::move(polygon));
    return true;
  }
  if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    const int parts = GEOSGetNumGeometries_r(h, geometry);
    if (parts < 0) return false;
    for (int i = 0; i < parts; ++i) {
      if (!polygonsOfGeos(context, GEOSGetGeometryN_r(h, geometry, i), polygons)) return false;
    }
    return true;
  }
  return type >= 0;  // a point or a line: no surface
}

}  // namespace area_detail
}  // namespace kova
