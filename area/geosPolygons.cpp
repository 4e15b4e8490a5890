// geosPolygons: the area library's passage of polygons to and from GEOS, and the GEOS
// context of one call.
//
// Given:    GeosContext()           nothing; geosPolygon, geosPolygons: polygons as plain
//                                   rings (each closed, at least 4 positions, as the readers
//                                   check); polygonsOfGeos: any GEOS geometry
// Returned: GeosContext             a reentrant GEOS context (GEOS_init_r) whose error
//                                   messages are kept for lastError(); finished with the
//                                   object
//           geosPolygon             a GEOS Polygon of the rings, null when GEOS refuses them
//           geosPolygons            a Polygon (one), a MultiPolygon (more) or, when asked, a
//                                   GeometryCollection of the polygons; null on failure
//           polygonsOfGeos          the polygonal parts of a geometry (Polygon, MultiPolygon,
//                                   or those within a collection, at any depth) as rings,
//                                   appended; empty polygons are left out
// Notes:    1. Coordinates pass through GEOS's coordinate buffers unchanged: a polygon that
//              goes to GEOS and back keeps its doubles exactly.
//           2. Every GEOS call of the library goes through a context made for that call, so
//              that calls from many threads never share GEOS state.
// Calls:    GEOS_init_r, GEOS_finish_r, GEOSContext_setErrorMessageHandler_r and the _r
//           geometry constructors and accessors.
#include "area_detail.h"

namespace kova {
namespace area_detail {

GeosContext::GeosContext() : handle_(GEOS_init_r()) {
  if (handle_ != nullptr)
    GEOSContext_setErrorMessageHandler_r(handle_, &GeosContext::onError, this);
}

GeosContext::~GeosContext() {
  if (handle_ != nullptr) GEOS_finish_r(handle_);
}

void GeosContext::onError(const char *message, void *self) {
  static_cast<GeosContext *>(self)->lastError_ = message == nullptr ? "" : message;
}

std::string GeosContext::lastError() const {
  return lastError_.empty() ? std::string("GEOS gave no reason") : shownText(lastError_, 200);
}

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
