// areaCells: the cells of a grid over an area whose centres lie inside it, weighted by
// their surfaces.
//
// Given:    area     an area (parseAreaGeoJson): its polygons and bounding box
//           cellDeg  the cell's side, degrees
// Returned: *cells   the grid over the area's bounding box, the cells whose centres lie in
//                    the area (in grid order) and the sum of their weights (written on
//                    success only)
//           *error   on failure, the code and one line
//           (function) true when the cells can be searched
// Statuses: kEmptyArea      the area has no polygon
//           kBadCell        cellDeg is not finite or not above 0
//           kTooManyCells   the grid over the bounding box would hold more than kMaxAreaCells
//           kNoCellInside   no cell's centre lies inside the area (it is smaller than a cell)
//           kGeometryFailed GEOS could not build or test the area
// Notes:    1. The grid is laid as a region's is: from the south-west corner of the box,
//              n = ceil(span / cellDeg) rows and columns (a quotient within a billionth of
//              a whole number counts as that number, so that 180 / 0.1 gives 1800 and not
//              1801), the last row and column clipped at the box's edge; corners computed
//              from the corner and the cell's index in double precision, never by adding
//              cells one after another. A rectangle given as an area thus has exactly the
//              cells of the same rectangle given as a region.
//           2. A cell belongs to the area when its centre (halfway between its corners,
//              double precision) lies in the area or on its boundary: GEOS's prepared
//              intersects test (GEOSPreparedIntersects_r) of the centre point. A hole's
//              cells are out.
//           3. The weight is the cell's whole surface on the sphere (cellSurfaceKm2), its
//              clipped corners for the last row and column; not only the part of the cell
//              inside the area.
//           4. The centre as searched is held in single precision, as a region's; its
//              longitude is the cell's, less 360 when above 360 (the area's longitudes run
//              up to 540, the search takes -360 .. 360).
//           5. The limit is on the whole grid over the box, judged in double precision
//              before any conversion to an integer, so that a refused area costs nothing.
// Calls:    cellSurfaceKm2, geosPolygons, GEOSPrepare_r, GEOSPreparedIntersects_r,
//           GEOSGeom_createPointFromXY_r, realText.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "area_detail.h"

namespace kova {

namespace {

bool fail(AreaError *error, AreaErrorCode code, const std::string &text) {
  error->code = code;
  error->text = text;
  return false;
}

double cellsAcross(double span, double cellDeg) {
  const double q = span / cellDeg;
  const double nearest = std::round(q);
  if (std::fabs(q - nearest) <= 1e-9 * std::fmax(1.0, q) && nearest >= 1.0) return nearest;
  return std::ceil(q);
}

struct PreparedDeleter {
  GEOSContextHandle_t handle;
  void operator()(const GEOSPreparedGeometry *prepared) const {
    if (prepared != nullptr) GEOSPreparedGeom_destroy_r(handle, prepared);
  }
};

}  // namespace

bool areaCells(const Area &area, double cellDeg, AreaCells *cells, AreaError *error) {
  using area_detail::realText;
  if (area.polygons.empty()) {
    return fail(error, AreaErrorCode::kEmptyArea, "the area is empty: it holds no polygon");
  }
  if (!(std::isfinite(cellDeg) && cellDeg > 0.0)) {
    return fail(error, AreaErrorCode::kBadCell,
                "cell size " + realText(cellDeg) + " is not a size above 0 degrees");
  }
  AreaGrid grid;
  grid.south = area.south;
  grid.west = area.west;
  grid.north = area.north;
  grid.east = area.east;
  grid.cellDeg = cellDeg;
  const double rows = cellsAcross(area.north - area.south, cellDeg);
  const double columns = cellsAcross(area.east - area.west, cellDeg);
  if (!(rows * columns <= static_cast<double>(kMaxAreaCells))) {
    char count[32] = "over 10^18";
    if (rows * columns < 1e18) std::snprintf(count, sizeof count, "%.0f", rows * columns);
    return fail(error, AreaErrorCode::kTooManyCells,
                "cells of " + realText(cellDeg) + " degrees make " + count +
                    " cells over the area's bounding box; at most " +
                    std::to_string(kMaxAreaCells) + " are searched (use a larger cell)");
  }
  grid.rows = static_cast<std::int64_t>(rows);
  grid.columns = static_cast<std::int64_t>(columns);

  area_detail::GeosContext context;
  GEOSContextHandle_t h = context.handle();
  area_detail::GeosGeometry shape = area_detail::geosPolygons(context, area.polygons, false);
  if (h == nullptr || shape == nullptr) {
    return fail(error, AreaErrorCode::kGeometryFailed,
                "GEOS could not build the area: " + context.lastError());
  }
  std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter> prepared(
      GEOSPrepare_r(h, shape.get()), PreparedDeleter{h});
  if (prepared == nullptr) {
    return fail(error, AreaErrorCode::kGeometryFailed,
                "GEOS could not prepare the area: " + context.lastError());
  }

  AreaCells out;
  out.grid = grid;
  for (std::int64_t row = 0; row < grid.rows; ++row) {
    const double south = grid.south + static_cast<double>(row) * cellDeg;
    const double north = std::min(grid.north, grid.south + static_cast<double>(row + 1) * cellDeg);
    const double lat = (south + north) / 2.0;
    for (std::int64_t column = 0; column < grid.columns; ++column) {
      const double west = grid.west + static_cast<double>(column) * cellDeg;
      const double east =
          std::min(grid.east, grid.west + static_cast<double>(column + 1) * cellDeg);
      const double lon = (west + east) / 2.0;
      area_detail::GeosGeometry point(GEOSGeom_createPointFromXY_r(h, lon, lat),
                                      area_detail::GeosDeleter{h});
      const char inside =
          point == nullptr ? 2 : GEOSPreparedIntersects_r(h, prepared.get(), point.get());
      if (inside == 2) {
        return fail(error, AreaErrorCode::kGeometryFailed,
                    "GEOS could not test the cell at longitude " + realText(lon) + ", latitude " +
                        realText(lat) + ": " + context.lastError());
      }
      if (inside == 0) continue;
      AreaCell cell;
      cell.index = row * grid.columns + column;
      cell.south = south;
      cell.west = west;
      cell.north = north;
      cell.east = east;
      cell.lat = static_cast<float>(lat);
      cell.lon = static_cast<float>(lon > 360.0 ? lon - 360.0 : lon);
      cell.weightKm2 = cellSurfaceKm2(south, west, north, east);
      out.totalKm2 += cell.weightKm2;
      out.cells.push_back(cell);
    }
  }
  if (out.cells.empty()) {
    return fail(error, AreaErrorCode::kNoCellInside,
                "no centre of a cell of " + realText(cellDeg) +
                    " degrees lies inside the area (it is smaller than a cell; use a smaller "
                    "cell)");
  }
  *cells = std::move(out);
  return true;
}

}  // namespace kova
