// regionHeatMap: the heat map of a region run's cells.
//
// Given:    request  the region run (its region, cell, dates, radius, map figure)
//           cells    the cells with the figure's values (PlanWriter::heatCells)
//           land     the land outlines drawn over the cells (may be null)
// Returned: (value)  the SVG (svgHeatMap) titled "KOVA coverage START to STOP, radius R km",
//                    R the radius as searched
// Calls:    makeRegionGrid, svgHeatMap, kova::searchedRadius, kova::isoDateText.
#include "maps.h"

namespace kova {

std::string regionHeatMap(const kova::PlanRequest &request, std::vector<HeatCell> cells,
                          const MapLand *land) {
  RegionGrid grid;
  std::string ignored;
  kova::makeRegionGrid(*request.region, request.cellDeg.value_or(0.0), &grid, &ignored);
  HeatMapInput in;
  in.south = grid.south;
  in.west = grid.west;
  in.north = grid.north;
  in.east = grid.east;
  in.cellDeg = grid.cellDeg;
  in.cells = std::move(cells);
  in.figure = kova::planMapFigure(request);
  const float radius = request.radius ? kova::searchedRadius(*request.radius) : 0.0f;
  in.title = "KOVA coverage " + kova::isoDateText(*request.start) + " to " +
             kova::isoDateText(*request.stop) + ", radius " +
             std::to_string(static_cast<int>(radius)) + " km";
  in.land = land;
  return svgHeatMap(in);
}

}  // namespace kova
