// regionHeatCells: a run of a region's cells as the heat map and the KML draw them.
//
// Given:    grid    the region's grid (makeRegionGrid)
//           begin   the index of the first cell (gridCell's numbering)
//           values  the figure's value of cells begin, begin + 1, ... (NaN: no value)
// Returned: (value) one HeatCell per value: the centre as searched (single precision, as the
//                   region's csv writes it), the value and the cell's edges (gridCell: the
//                   last row and column clipped at the region's edge)
// Calls:    gridCell.
#include "maps.h"

namespace kova {

std::vector<HeatCell> regionHeatCells(const RegionGrid &grid, std::int64_t begin,
                                      const std::vector<double> &values) {
  std::vector<HeatCell> cells;
  cells.reserve(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    const GridCell c = gridCell(grid, begin + static_cast<std::int64_t>(k));
    HeatCell cell{static_cast<double>(c.lat), static_cast<double>(c.lon), values[k]};
    cell.south = c.south;
    cell.west = c.west;
    cell.north = c.north;
    cell.east = c.east;
    cells.push_back(cell);
  }
  return cells;
}

}  // namespace kova
