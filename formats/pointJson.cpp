// pointJson: the query and the passes of a point run as one JSON object.
//
// Given:    request  the query as given
//           point    the point, the radius and orbit range searched, and the passes
// Returned: (value)  the object, one pass per line:
//             {"search": "point" or "band", "start", "stop" (YYYY-MM-DD),
//              "latitude", "longitude" (degrees, as the search received them),
//              "radius_km" (the radius searched, a multiple of 20), "first_orbit",
//              "last_orbit" (the range searched), "passes": [ {...}, ... ]}
//           and each pass with the members of the CSV columns (see writeCsv): "orbit",
//           "range_km", "segment", "direction" (null within 20 km), "crossing_utc",
//           "crossing_tai", "lmst", "lon_max_lat", and with --tz last
//           "local_time"; the query then also names the zone, "time_zone", before "passes".
// Notes:    Reals are written in their shortest exact form, so a reader gets the search's
//           values to the last bit; strings are escaped as JSON requires.
// Calls:    shortestReal, jsonQuoted, isoDateText, appendPassJson.
#include "formats.h"

namespace kova {

std::string pointJson(const kova::PlanRequest &request, const kova::PlanPoint &point) {
  std::string json = "{\n";
  json += std::string("  \"search\": ") + (request.band ? "\"band\"" : "\"point\"") + ",\n";
  json += "  \"start\": " + jsonQuoted(kova::isoDateText(*request.start)) + ",\n";
  json += "  \"stop\": " + jsonQuoted(kova::isoDateText(*request.stop)) + ",\n";
  json += "  \"latitude\": " + shortestReal(point.latitude) + ",\n";
  json += "  \"longitude\": " + shortestReal(point.longitude) + ",\n";
  json += "  \"radius_km\": " + std::to_string(static_cast<int>(point.radiusUsed)) + ",\n";
  json += "  \"first_orbit\": " + std::to_string(point.firstOrbit) + ",\n";
  json += "  \"last_orbit\": " + std::to_string(point.lastOrbit) + ",\n";
  if (request.timeZone) json += "  \"time_zone\": " + jsonQuoted(*request.timeZone) + ",\n";
  json += "  \"conditions\": " + conditionsJsonObject(request.conditions) + ",\n";
  json += "  \"passes\": [";
  const char *separator = "\n";
  json.reserve(json.size() + 320 * point.passes.size());
  for (const PassRecord &pass : point.passes) {
    json += separator;
    json += "    ";
    appendPassJson(&json, pass, request.timeZone.has_value());
    separator = ",\n";
  }
  json += point.passes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

}  // namespace kova
