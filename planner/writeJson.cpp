// writeJson: the query and the passes of a run as one JSON object.
//
// Given:    options  the query as given
//           result   the radius and orbit range searched, and the passes
//           out      the stream to write to
// Returned: nothing. The object, one pass per line:
//             {"search": "point" or "band", "start", "stop" (YYYY-MM-DD),
//              "latitude", "longitude" (degrees, as the search received them),
//              "radius_km" (the radius searched, a multiple of 20), "first_orbit",
//              "last_orbit" (the range searched), "passes": [ {...}, ... ]}
//           and each pass with the members of the CSV columns (see writeCsv): "orbit",
//           "range_km", "segment", "direction" (null within 20 km), "crossing_utc",
//           "crossing_tai", "lmst", "lon_max_lat", and with --tz (result.localTimes) last
//           "local_time"; the query then also names the zone, "time_zone", before "passes".
// Notes:    Reals are written in their shortest exact form, so a reader gets the search's
//           values to the last bit; strings are escaped as JSON requires.
// Calls:    shortestReal, jsonQuoted, isoDateText.
#include "planner.h"
#include "sites.h"

void writeJson(const PlannerOptions &options, const SearchResult &result, std::FILE *out) {
  std::fprintf(out, "{\n");
  std::fprintf(out, "  \"search\": %s,\n", options.band ? "\"band\"" : "\"point\"");
  std::fprintf(out, "  \"start\": %s,\n", jsonQuoted(isoDateText(options.start)).c_str());
  std::fprintf(out, "  \"stop\": %s,\n", jsonQuoted(isoDateText(options.stop)).c_str());
  std::fprintf(out, "  \"latitude\": %s,\n", shortestReal(options.latitude).c_str());
  std::fprintf(out, "  \"longitude\": %s,\n", shortestReal(options.longitude).c_str());
  std::fprintf(out, "  \"radius_km\": %d,\n", static_cast<int>(result.radiusUsed));
  std::fprintf(out, "  \"first_orbit\": %d,\n", result.firstOrbit);
  std::fprintf(out, "  \"last_orbit\": %d,\n", result.lastOrbit);
  if (result.localTimes) {
    std::fprintf(out, "  \"time_zone\": %s,\n", jsonQuoted(options.timeZone).c_str());
  }
  std::fprintf(out, "  \"passes\": [");
  const char *separator = "\n";
  for (const PassRecord &pass : result.passes) {
    const std::string direction = pass.direction.empty() ? "null" : jsonQuoted(pass.direction);
    std::fprintf(
        out,
        "%s    {\"orbit\": %d, \"range_km\": %d, \"segment\": \"%s\", "
        "\"direction\": %s, \"crossing_utc\": %s, \"crossing_tai\": %s, "
        "\"lmst\": %s, \"lon_max_lat\": %s%s}",
        separator, pass.pass.orbit, pass.pass.rangeKm, pass.ascending ? "ascending" : "descending",
        direction.c_str(), jsonQuoted(pass.crossingUtc).c_str(),
        shortestReal(pass.pass.crossingTai).c_str(), jsonQuoted(pass.lmst).c_str(),
        shortestReal(pass.pass.lonMaxLat).c_str(),
        result.localTimes ? (", \"local_time\": " + jsonQuoted(pass.localTime)).c_str() : "");
    separator = ",\n";
  }
  std::fprintf(out, "%s]\n}\n", result.passes.empty() ? "" : "\n  ");
}
