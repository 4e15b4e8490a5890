// regionFigureGrid: a region run's revisit figures as the GIS library's grid of layers.
//
// Given:    request  the region run (dates, radius, the region and its cell)
//           grid     the run's grid (PlanResult::grid, makeRegionGrid)
//           figures  each cell's figures in the grid's order (row by row from the
//                    south-west, PlanPoint::index); grid.cells() of them
// Returned: (value)  the grid with one layer per figure, in the region csv's column order:
//                    passes, ascending, descending, day_passes (units "1"), max_gap_h,
//                    mean_gap_h, median_gap_h (units "h", NaN for a cell with fewer than two
//                    passes, the csv's empty fields), sunlit_passes, days_with_pass (units
//                    "1"), response_mean_h, response_max_h (units "h", a value in every
//                    cell: without a pass the wait is the window's); the query as metadata:
//                    source, version, start, stop (YYYY-MM-DD), radius_km (as searched) and
//                    conditions (conditionsText, "none" when none was set)
// Notes:    The first and last crossing texts of the csv are not figures and have no layer.
//           The region's bounds and the cell size are the writers' own items.
// Calls:    isoDateText, searchedRadius, conditionsText.
#include <limits>

#include "formats.h"

namespace kova {

FigureGrid regionFigureGrid(const PlanRequest &request, const RegionGrid &grid,
                            const std::vector<RevisitFigures> &figures) {
  FigureGrid out;
  out.south = grid.south;
  out.west = grid.west;
  out.north = grid.north;
  out.east = grid.east;
  out.cellDeg = grid.cellDeg;
  out.rows = grid.rows;
  out.columns = grid.columns;
  const double none = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char *name;
    const char *units;
    const char *longName;
  } layers[] = {
      {"passes", "1", "passes over the cell's centre"},
      {"ascending", "1", "ascending passes"},
      {"descending", "1", "descending passes"},
      {"day_passes", "1", "passes between 06:00 and 18:00 local mean solar time"},
      {"max_gap_h", "h", "longest time between successive passes"},
      {"mean_gap_h", "h", "mean time between successive passes"},
      {"median_gap_h", "h", "median time between successive passes"},
      {"sunlit_passes", "1", "passes with the sun above the horizon at the cell's centre"},
      {"days_with_pass", "1", "days of the window with at least one pass"},
      {"response_mean_h", "h", "mean time from any instant of the window to the next pass"},
      {"response_max_h", "h", "longest wait for a pass, the window's two ends included"},
  };
  for (const auto &layer : layers) {
    GridLayer l;
    l.name = layer.name;
    l.units = layer.units;
    l.longName = layer.longName;
    l.values.reserve(figures.size());
    out.layers.push_back(std::move(l));
  }
  for (const RevisitFigures &f : figures) {
    const double values[] = {static_cast<double>(f.passes),
                             static_cast<double>(f.ascending),
                             static_cast<double>(f.descending),
                             static_cast<double>(f.dayPasses),
                             f.hasGaps ? f.maxGapH : none,
                             f.hasGaps ? f.meanGapH : none,
                             f.hasGaps ? f.medianGapH : none,
                             static_cast<double>(f.sunlitPasses),
                             static_cast<double>(f.daysWithPass),
                             f.responseMeanH,
                             f.responseMaxH};
    for (std::size_t i = 0; i < out.layers.size(); ++i) out.layers[i].values.push_back(values[i]);
  }
  out.metadata.emplace_back("source", "KOVA overflights, region revisit figures");
  out.metadata.emplace_back("version", KOVA_VERSION);
  if (request.start) out.metadata.emplace_back("start", isoDateText(*request.start));
  if (request.stop) out.metadata.emplace_back("stop", isoDateText(*request.stop));
  if (request.radius) {
    const int used = static_cast<int>(searchedRadius(*request.radius));
    out.metadata.emplace_back("radius_km", std::to_string(used));
  }
  // The conditions every figure was computed under, in the words standard error gives them.
  const std::string conditions = conditionsText(request.conditions);
  out.metadata.emplace_back("conditions", conditions.empty() ? "none" : conditions);
  return out;
}

}  // namespace kova
