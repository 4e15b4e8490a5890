// figureGridEdges: the edges of a grid's cells as GeoTIFF and NetCDF georeference them.
//
// Given:    grid    a grid that checkFigureGrid accepts
// Returned: (value) latitudes[r] = south + r * cell for r < rows, latitudes[rows] = min(north,
//                   south + rows * cell); longitudes likewise from west + lonShift, the last
//                   at most east + lonShift; lonShift; rasterNorth = south + rows * cell and
//                   rasterEast = west + lonShift + columns * cell, the far edges of whole
//                   cells
// Notes:    1. These are the region grid's own edges (its last row and column clipped to the
//              region), each computed from the corner and the index in double precision so
//              that neighbouring cells share an edge exactly.
//           2. lonShift is the multiple of 360 degrees that brings west into -180 .. 180
//              (180 itself to -180): a region given as 170 .. 190 keeps its longitudes,
//              continuous across 180 as the raster needs; -200 .. -170 is written as
//              160 .. 190, and 200 .. 210 as -160 .. -150.
#include <algorithm>
#include <cmath>

#include "kova_gis.h"

namespace kova {

GridEdges figureGridEdges(const FigureGrid &grid) {
  GridEdges edges;
  edges.lonShift = -360.0 * std::floor((grid.west + 180.0) / 360.0);
  const double west = grid.west + edges.lonShift;
  const double east = grid.east + edges.lonShift;
  edges.latitudes.resize(static_cast<std::size_t>(grid.rows) + 1);
  for (std::int64_t r = 0; r < grid.rows; ++r) {
    edges.latitudes[static_cast<std::size_t>(r)] =
        grid.south + static_cast<double>(r) * grid.cellDeg;
  }
  edges.rasterNorth = grid.south + static_cast<double>(grid.rows) * grid.cellDeg;
  edges.latitudes.back() = std::min(grid.north, edges.rasterNorth);
  edges.longitudes.resize(static_cast<std::size_t>(grid.columns) + 1);
  for (std::int64_t c = 0; c < grid.columns; ++c) {
    edges.longitudes[static_cast<std::size_t>(c)] = west + static_cast<double>(c) * grid.cellDeg;
  }
  edges.rasterEast = west + static_cast<double>(grid.columns) * grid.cellDeg;
  edges.longitudes.back() = std::min(east, edges.rasterEast);
  return edges;
}

}  // namespace kova
