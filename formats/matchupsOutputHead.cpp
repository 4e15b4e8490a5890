// matchupsOutputHead, matchupsOutputTail: the opening and the closing of a matchups run's
// output.
//
// Given:    run  the writers' settings (matchupsRun)
// Returned: (value) csv: the header row (CRLF), or nothing for a shard after the first; the
//           tail nothing. json: "{\n  \"search\": \"matchups\",\n  \"within_min\": W,\n
//           \"radius_km\": R or null,\n  \"all\": true|false,\n  \"matchups\": [", closed by
//           "\n  ]\n}\n".
// Notes:    The csv columns: the record's own (name, lat, lon, time, radius_km), the pass's
//           as a sites run writes them (passCsvFields), then offset_min.
// Calls:    shortestReal.
#if KOVA_HAVE_AREA
#include "formats.h"

namespace kova {

std::string matchupsOutputHead(const MatchupsRun &run) {
  if (run.format == PlanFormat::kJson) {
    return "{\n  \"search\": \"matchups\",\n  \"within_min\": " + shortestReal(run.withinMinutes) +
           ",\n  \"radius_km\": " + (run.radius ? shortestReal(*run.radius) : std::string("null")) +
           ",\n  \"all\": " + (run.all ? "true" : "false") + ",\n  \"matchups\": [";
  }
  if (!run.header) return std::string();
  return "name,lat,lon,time,radius_km,orbit,range_km,segment,direction,crossing_utc,"
         "crossing_tai,lmst,lon_max_lat,sun_elevation_deg,offset_min\r\n";
}

std::string matchupsOutputTail(const MatchupsRun &run) {
  return run.format == PlanFormat::kJson ? std::string("\n  ]\n}\n") : std::string();
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
