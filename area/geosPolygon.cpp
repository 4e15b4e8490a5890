// geosPolygon: a GEOS polygon of a polygon's rings.
//
// Given:    context  the call's GEOS context
//           polygon  its rings (each closed, at least 4 positions, as the readers check);
//                    no ring: an empty polygon
// Returned: (value)  the GEOS Polygon, owned with the context; null when GEOS refuses it
// Notes:    Coordinates pass through GEOS's coordinate buffers unchanged, so that a polygon
//           that goes to GEOS and back (polygonsOfGeos) keeps its doubles exactly. The rings
//           are owned by the polygon once GEOS has made it, and freed here otherwise.
// Calls:    GEOSCoordSeq_copyFromBuffer_r, GEOSGeom_createLinearRing_r,
//           GEOSGeom_createPolygon_r, GEOSGeom_createEmptyPolygon_r.
#include "area_detail.h"

namespace kova {
namespace area_detail {

namespace {

GEOSGeometry *ringOf(GEOSContextHandle_t h, const std::vector<LonLat> &ring) {
  std::vector<double> xy;
  xy.reserve(ring.size() * 2);
  for (const LonLat &p : ring) {
    xy.push_back(p.lon);
    xy.push_back(p.lat);
  }
  GEOSCoordSequence *sequence =
      GEOSCoordSeq_copyFromBuffer_r(h, xy.data(), static_cast<unsigned>(ring.size()), 0, 0);
  if (sequence == nullptr) return nullptr;
  return GEOSGeom_createLinearRing_r(h, sequence);  // takes the sequence, even on failure
}

}  // namespace

GeosGeometry geosPolygon(const GeosContext &context, const AreaPolygon &polygon) {
  GEOSContextHandle_t h = context.handle();
  GeosGeometry none(nullptr, GeosDeleter{h});
  if (h == nullptr) return none;
  if (polygon.rings.empty()) return GeosGeometry(GEOSGeom_createEmptyPolygon_r(h), GeosDeleter{h});
  GeosGeometry shell(ringOf(h, polygon.rings[0]), GeosDeleter{h});
  if (shell == nullptr) return none;
  std::vector<GeosGeometry> holes;
  for (std::size_t r = 1; r < polygon.rings.size(); ++r) {
    holes.emplace_back(ringOf(h, polygon.rings[r]), GeosDeleter{h});
    if (holes.back() == nullptr) return none;
  }
  std::vector<GEOSGeometry *> raw;
  for (GeosGeometry &hole : holes) raw.push_back(hole.get());
  GEOSGeometry *made = GEOSGeom_createPolygon_r(h, shell.get(), raw.empty() ? nullptr : raw.data(),
                                                static_cast<unsigned>(raw.size()));
  if (made == nullptr) return none;
  // The polygon owns its rings now.
  shell.release();
  for (GeosGeometry &hole : holes) hole.release();
  return GeosGeometry(made, GeosDeleter{h});
}

}  // namespace area_detail
}  // namespace kova
