// kovapy::gridInfo: a region's grid as the dict kova.Grid is made from.
//
// Given:    grid    the region's grid (makeRegionGrid)
// Returned: (value) {"rows", "columns" (int), "south", "west", "north", "east", "cell"
//                   (float, degrees, as given), "lat_edges" (float64, rows + 1: the south
//                   edge of each row from the south, then the north edge of the last),
//                   "lon_edges" (float64, columns + 1: the west edge of each column from the
//                   west, then the east edge of the last)}
// Notes:    The edges are gridCell's, the cells' own: computed from the corner and the
//           index in double precision, the last row and column clipped to the region, so
//           that a cell's edges are exactly lat_edges[r], lat_edges[r + 1], lon_edges[c],
//           lon_edges[c + 1]. Needs the interpreter's lock.
// Calls:    kova::gridCell.
#include "kova_python.h"

namespace py = pybind11;

namespace kovapy {

py::dict gridInfo(const kova::RegionGrid &grid) {
  py::array_t<double> latEdges(static_cast<py::ssize_t>(grid.rows + 1));
  py::array_t<double> lonEdges(static_cast<py::ssize_t>(grid.columns + 1));
  double *lat = latEdges.mutable_data();
  double *lon = lonEdges.mutable_data();
  for (std::int64_t r = 0; r < grid.rows; ++r) {
    const kova::GridCell cell = kova::gridCell(grid, r * grid.columns);
    lat[r] = cell.south;
    if (r + 1 == grid.rows) lat[r + 1] = cell.north;
  }
  for (std::int64_t c = 0; c < grid.columns; ++c) {
    const kova::GridCell cell = kova::gridCell(grid, c);
    lon[c] = cell.west;
    if (c + 1 == grid.columns) lon[c + 1] = cell.east;
  }
  py::dict info;
  info["rows"] = grid.rows;
  info["columns"] = grid.columns;
  info["south"] = grid.south;
  info["west"] = grid.west;
  info["north"] = grid.north;
  info["east"] = grid.east;
  info["cell"] = grid.cellDeg;
  info["lat_edges"] = latEdges;
  info["lon_edges"] = lonEdges;
  return info;
}

}  // namespace kovapy
