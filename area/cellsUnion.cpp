// cellsUnion: the union of some of an area's cells as polygons, split at 180 degrees.
//
// Given:    cells      the area's cells (areaCells)
//           positions  the cells to join: positions in cells.cells (a pass's cells seen,
//                      AreaFigures::passCells), in any order; repeats count once
// Returned: *polygons  the union (written on success only): polygons with their holes, the
//                      outer ring anticlockwise and the holes clockwise (as RFC 7946 wants),
//                      each ring closed, every longitude within -180 .. 180; none for no
//                      position
//           *error     on failure, the code and one line
//           (function) true when the union was made
// Statuses: kBadHits        a position outside the cells
//           kGeometryFailed GEOS could not join the cells (its message in the text)
// Notes:    1. The union is exactly the cells' surface: its corners are cell corners, so a
//              cell of the area left out (not seen) inside the joined ones comes out as a
//              hole, and cells that touch only at a corner stay apart or meet at that
//              corner as GEOS's union has it.
//           2. Consecutive cells of one row are first merged into one rectangle (the grid's
//              order makes them neighbours), so that GEOS joins a few rectangles per row
//              instead of every cell; GEOSUnaryUnion_r joins the rectangles.
//           3. The cells' longitudes are contiguous, up to 540 degrees for an area across
//              180. A rectangle whose east edge lies beyond 180 goes through
//              splitPolygonAtAntimeridian, as a region's cells do: wholly beyond, it is
//              shifted by 360 degrees; across 180, cut into its two sides, which meet at
//              180 and -180. The union is then made within -180 .. 180, so that the parts
//              on either side of 180 stay separate polygons.
//           4. A rectangle's corners are the cells' own doubles, and the union of
//              rectangles meeting along whole edges computes no new coordinate. Corners in
//              the middle of a straight edge are dropped from the rings.
// Calls:    splitPolygonAtAntimeridian, geosPolygons, GEOSUnaryUnion_r, polygonsOfGeos.
#include <algorithm>

#include "area_detail.h"
#include "kova_gis.h"

namespace kova {

namespace {

bool fail(AreaError *error, AreaErrorCode code, const std::string &text) {
  error->code = code;
  error->text = text;
  return false;
}

// Twice the ring's signed surface in the plane of longitude and latitude: above 0 when it
// runs anticlockwise.
double signedArea2(const std::vector<LonLat> &ring) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    sum += ring[i].lon * ring[i + 1].lat - ring[i + 1].lon * ring[i].lat;
  }
  return sum;
}

// The ring without the corners in the middle of a straight edge (the union keeps the
// cells' corners along the rectangles' sides): the edges run along meridians and parallels,
// so a corner is dropped when its neighbours share its longitude or its latitude.
void dropStraightCorners(std::vector<LonLat> *ring) {
  if (ring->size() < 5) return;
  std::vector<LonLat> open(ring->begin(), ring->end() - 1);  // without the closing repeat
  std::vector<LonLat> kept;
  const std::size_t n = open.size();
  for (std::size_t i = 0; i < n; ++i) {
    const LonLat &a = open[(i + n - 1) % n];
    const LonLat &b = open[i];
    const LonLat &c = open[(i + 1) % n];
    const bool straight = (a.lon == b.lon && b.lon == c.lon) || (a.lat == b.lat && b.lat == c.lat);
    if (!straight) kept.push_back(b);
  }
  if (kept.size() < 3) return;
  kept.push_back(kept.front());
  *ring = std::move(kept);
}

void orient(std::vector<LonLat> *ring, bool anticlockwise) {
  if ((signedArea2(*ring) > 0.0) != anticlockwise) std::reverse(ring->begin(), ring->end());
}

// A rectangle of cells as polygons within -180 .. 180 (note 3).
void appendRectangle(double south, double west, double north, double east,
                     std::vector<AreaPolygon> *out) {
  if (east <= 180.0) {
    AreaPolygon p;
    p.rings.push_back({{west, south}, {east, south}, {east, north}, {west, north}, {west, south}});
    out->push_back(std::move(p));
    return;
  }
  GeoGeometry split;
  // The corners are finite, within the latitudes and less than 360 degrees apart: the
  // split cannot refuse them.
  if (!splitPolygonAtAntimeridian({{west, south}, {east, south}, {east, north}, {west, north}},
                                  &split)
           .ok()) {
    return;
  }
  for (const GeoPath &part : split.parts) {
    AreaPolygon p;
    p.rings.emplace_back();
    for (const GeoPosition &q : part) p.rings.back().push_back({q.lon, q.lat});
    out->push_back(std::move(p));
  }
}

}  // namespace

bool cellsUnion(const AreaCells &cells, const std::vector<std::uint32_t> &positions,
                std::vector<AreaPolygon> *polygons, AreaError *error) {
  std::vector<std::uint32_t> sorted = positions;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (!sorted.empty() && sorted.back() >= cells.cells.size()) {
    return fail(error, AreaErrorCode::kBadHits,
                "cell " + std::to_string(sorted.back()) + " is not one of the area's " +
                    std::to_string(cells.cells.size()) + " cells");
  }
  if (sorted.empty()) {
    polygons->clear();
    return true;
  }
  const std::int64_t columns = std::max<std::int64_t>(1, cells.grid.columns);
  std::vector<AreaPolygon> rectangles;
  for (std::size_t i = 0; i < sorted.size();) {
    const AreaCell &first = cells.cells[sorted[i]];
    std::size_t j = i + 1;
    while (j < sorted.size()) {
      const AreaCell &previous = cells.cells[sorted[j - 1]];
      const AreaCell &next = cells.cells[sorted[j]];
      if (next.index != previous.index + 1 || next.index / columns != first.index / columns) break;
      ++j;
    }
    const AreaCell &last = cells.cells[sorted[j - 1]];
    appendRectangle(first.south, first.west, first.north, last.east, &rectangles);
    i = j;
  }

  area_detail::GeosContext context;
  GEOSContextHandle_t h = context.handle();
  area_detail::GeosGeometry parts = area_detail::geosPolygons(context, rectangles, true);
  if (h == nullptr || parts == nullptr) {
    return fail(error, AreaErrorCode::kGeometryFailed,
                "GEOS could not build the cells' rectangles: " + context.lastError());
  }
  area_detail::GeosGeometry joined(GEOSUnaryUnion_r(h, parts.get()), area_detail::GeosDeleter{h});
  std::vector<AreaPolygon> out;
  if (joined == nullptr || !area_detail::polygonsOfGeos(context, joined.get(), &out)) {
    return fail(error, AreaErrorCode::kGeometryFailed,
                "GEOS could not join the cells: " + context.lastError());
  }
  for (AreaPolygon &polygon : out) {
    for (std::size_t r = 0; r < polygon.rings.size(); ++r) {
      dropStraightCorners(&polygon.rings[r]);
      orient(&polygon.rings[r], r == 0);
    }
  }
  *polygons = std::move(out);
  return true;
}

}  // namespace kova
