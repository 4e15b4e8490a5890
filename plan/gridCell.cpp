// gridCell: one cell of a region's grid, its corners and its centre.
//
// Given:    grid    the grid (makeRegionGrid)
//           index   0 .. grid.cells() - 1: row index / columns (from the south), column
//                   index % columns (from the west)
// Returned: (value) the corners, degrees: south = S + row * cell, north = S + (row + 1) *
//                   cell but at most N, and likewise west and east; the centre halfway
//                   between them, held in single precision as the search holds a point
// Notes:    Corners are computed from the region's corner and the cell index in double
//           precision (never by adding cells one after another, which would drift), so that
//           neighbouring cells share their edges exactly.
#include <algorithm>

#include "plan.h"

namespace kova {

GridCell gridCell(const RegionGrid &grid, std::int64_t index) {
  const std::int64_t row = index / grid.columns;
  const std::int64_t column = index % grid.columns;
  GridCell cell;
  cell.south = grid.south + static_cast<double>(row) * grid.cellDeg;
  cell.north = std::min(grid.north, grid.south + static_cast<double>(row + 1) * grid.cellDeg);
  cell.west = grid.west + static_cast<double>(column) * grid.cellDeg;
  cell.east = std::min(grid.east, grid.west + static_cast<double>(column + 1) * grid.cellDeg);
  cell.lat = static_cast<float>((cell.south + cell.north) / 2.0);
  cell.lon = static_cast<float>((cell.west + cell.east) / 2.0);
  return cell;
}

}  // namespace kova
