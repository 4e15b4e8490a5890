// regionOutputHead: what a region run writes before its first cell.
//
// Given:    run     the run's dates, format, radius, grid and whether this part writes the
//                   csv header row
// Returned: (value) csv: the header row lat, lon and the figures, CRLF (nothing for a shard
//                   after the first); json: the object's opening, {"search": "region",
//                   "start", "stop", "radius_km" (as searched), "region": [S, W, N, E] (as
//                   given), "cell_deg", up to the "cells" array's bracket; geojson: the
//                   FeatureCollection's opening up to the "features" array's bracket
#include "formats.h"

namespace kova {

std::string regionOutputHead(const RegionRun &run) {
  const RegionGrid &g = run.grid;
  switch (run.format) {
    case PlanFormat::kJson:
      return "{\n  \"search\": \"region\",\n  \"start\": " +
             jsonQuoted(kova::isoDateText(run.start)) +
             ",\n  \"stop\": " + jsonQuoted(kova::isoDateText(run.stop)) +
             ",\n  \"radius_km\": " + std::to_string(static_cast<int>(run.radius)) +
             ",\n  \"region\": [" + shortestReal(g.south) + ", " + shortestReal(g.west) + ", " +
             shortestReal(g.north) + ", " + shortestReal(g.east) +
             "],\n  \"cell_deg\": " + shortestReal(g.cellDeg) +
             ",\n  \"conditions\": " + conditionsJsonObject(run.conditions) + ",\n  \"cells\": [";
    case PlanFormat::kGeojson:
      return "{\n  \"type\": \"FeatureCollection\",\n  \"features\": [";
    default:
      if (!run.header) return std::string();
      return "lat,lon,passes,ascending,descending,day_passes,first_utc,last_utc,max_gap_h,"
             "mean_gap_h,median_gap_h,sunlit_passes,days_with_pass,response_mean_h,"
             "response_max_h\r\n";
  }
}

}  // namespace kova
