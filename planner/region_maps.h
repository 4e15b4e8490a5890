// region_maps.h: the maps and KML of the many-point runs: a region's cells as a heat map or
// as KML placemarks coloured by a revisit figure, and a sites run's KML.
#ifndef KOVA_PLANNER_REGION_MAPS_H
#define KOVA_PLANNER_REGION_MAPS_H

#include <cstdint>
#include <string>
#include <vector>

#include "maps.h"
#include "sites.h"

// The cells begin .. begin + values.size() - 1 of a grid as the heat map and KML draw them:
// the centre as searched, the value, and the edges (the last row and column clipped).
std::vector<HeatCell> regionHeatCells(const RegionGrid &grid, std::int64_t begin,
                                      const std::vector<double> &values);

// A region's cells as a KML 2.2 document named `name`: one Placemark per cell
// (kmlCellPlacemark), coloured between the smallest and the largest value of the cells.
std::string kmlRegionDocument(const std::string &name, const std::vector<HeatCell> &cells,
                              double cellDeg, const std::string &figure);

// The heat map of a region run's cells (svgHeatMap), land drawn over them when not null.
std::string regionHeatMap(const kova::PlanRequest &request, std::vector<HeatCell> cells,
                          const MapLand *land);

#endif  // KOVA_PLANNER_REGION_MAPS_H
