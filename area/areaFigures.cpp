// areaFigures: the figures of an area from every cell's crossings at once.
//
// Given:    cells           the area's cells (areaCells)
//           hits            hits[i]: the crossings the point search at cells.cells[i]'s centre
//                           found, one vector per cell
//           windowStartTai  the start of the searched window, TaiSeconds
// Returned: *figures        as AreaTally::finish (written on success only)
//           *error          kBadHits when hits has not one vector per cell, or as AreaTally
//           (function) true when the figures were made
// Notes:    For a caller that holds every cell's crossings; one with many cells feeds an
//           AreaTally cell by cell instead, with the same result.
// Calls:    AreaTally.
#include "kova_area.h"

namespace kova {

bool areaFigures(const AreaCells &cells, const std::vector<std::vector<Crossing>> &hits,
                 double windowStartTai, AreaFigures *figures, AreaError *error) {
  if (hits.size() != cells.cells.size()) {
    error->code = AreaErrorCode::kBadHits;
    error->text = std::to_string(hits.size()) + " cells' crossings were given for an area of " +
                  std::to_string(cells.cells.size()) + " cells";
    return false;
  }
  AreaTally tally(cells);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (!tally.add(i, hits[i], error)) return false;
  }
  return tally.finish(windowStartTai, figures, error);
}

}  // namespace kova
