// makeRegionGrid: the grid of cells over a region, checked.
//
// Given:    region   south, west, north, east, degrees (--region S,W,N,E)
//           cellDeg  the cell's side, degrees (--cell)
// Returned: *grid    the region, the cell and the numbers of rows and columns (written on
//                    success only)
//           *error   on failure, one line naming the option, the value and what was expected
//           (function) true when the grid can be searched
// Notes:    The region must have SOUTH < NORTH within -90 .. 90 and WEST < EAST within
//           -360 .. 360 (the command line's longitudes, not normalised), at most 360 degrees
//           wide; the cell must be finite and above 0. A side that is not a whole number of
//           cells gets as many cells as cover it, the last row (column) clipped at the
//           region's edge: n = ceil(span / cell), where a quotient within a billionth of a
//           whole number counts as that number, so that 180 / 0.1 gives 1800 cells and not
//           1801 for a rounding error. More than kMaxGridCells cells are refused; the count
//           is judged in double precision before any conversion to an integer.
#include <cmath>
#include <cstdio>

#include "mission.h"
#include "plan.h"

namespace kova {

namespace {

double cellsAcross(double span, double cellDeg) {
  const double q = span / cellDeg;
  const double nearest = std::round(q);
  if (std::fabs(q - nearest) <= 1e-9 * std::fmax(1.0, q) && nearest >= 1.0) return nearest;
  return std::ceil(q);
}

std::string degrees(double value) { return shortestReal(value); }

}  // namespace

bool makeRegionGrid(const RegionBounds &region, double cellDeg, RegionGrid *grid,
                    std::string *error) {
  const double south = region.south;
  const double west = region.west;
  const double north = region.north;
  const double east = region.east;
  for (double lat : {south, north}) {
    if (!(lat >= -90.0 && lat <= 90.0)) {
      *error = "--region: latitude " + degrees(lat) + " is outside -90 .. 90";
      return false;
    }
  }
  for (double lon : {west, east}) {
    if (!(lon >= -360.0 && lon <= 360.0)) {
      *error = "--region: longitude " + degrees(lon) + " is outside -360 .. 360";
      return false;
    }
  }
  if (!(south < north)) {
    *error = "--region: SOUTH " + degrees(south) + " is not below NORTH " + degrees(north);
    return false;
  }
  if (!(west < east)) {
    *error = "--region: WEST " + degrees(west) + " is not below EAST " + degrees(east) +
             " (give a region crossing 180 degrees as, for example, 170,190)";
    return false;
  }
  if (east - west > 360.0) {
    *error = "--region: " + degrees(west) + " .. " + degrees(east) + " spans " +
             degrees(east - west) + " degrees of longitude, more than 360";
    return false;
  }
  if (!(std::isfinite(cellDeg) && cellDeg > 0.0)) {
    *error = "--cell: " + degrees(cellDeg) + " is not a cell size above 0 degrees";
    return false;
  }
  const double rows = cellsAcross(north - south, cellDeg);
  const double columns = cellsAcross(east - west, cellDeg);
  if (!(rows * columns <= static_cast<double>(mission::kMaxGridCells))) {
    char count[32] = "over 10^18";
    if (rows * columns < 1e18) std::snprintf(count, sizeof count, "%.0f", rows * columns);
    *error = "--region with --cell " + degrees(cellDeg) + " makes " + count + " cells; at most " +
             std::to_string(mission::kMaxGridCells) +
             " are searched in one run (use a larger cell or a smaller region)";
    return false;
  }
  grid->south = south;
  grid->west = west;
  grid->north = north;
  grid->east = east;
  grid->cellDeg = cellDeg;
  grid->rows = static_cast<std::int64_t>(rows);
  grid->columns = static_cast<std::int64_t>(columns);
  return true;
}

}  // namespace kova
