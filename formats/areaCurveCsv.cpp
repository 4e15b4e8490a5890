// areaCurveCsv: the curve of an area seen at least once, as CSV.
//
// Given:    run  the area's cells and figures (PlanResult::area)
// Returned: (value) the header time_utc, time_tai, orbit, segment, new_cells, fraction_seen
//           and one row per pass that first sees some of the area's cells, in time order;
//           the last row's fraction_seen is the run's fraction seen. Without the area
//           library: empty.
// Calls:    shortestReal, kova::segmentName.
#include "formats.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kova {

std::string areaCurveCsv(const AreaRun &run) {
#if KOVA_HAVE_AREA
  std::string out = "time_utc,time_tai,orbit,segment,new_cells,fraction_seen\n";
  for (std::size_t i = 0; i < run.figures.curve.size(); ++i) {
    const CoverageRow &row = run.figures.curve[i];
    out += run.curveUtc[i] + "," + shortestReal(row.tai) + "," + std::to_string(row.orbit) + "," +
           kova::segmentName(row.segment) + "," + std::to_string(row.newCells) + "," +
           shortestReal(row.fraction) + "\n";
  }
  return out;
#else
  (void)run;
  return "";
#endif
}

}  // namespace kova
