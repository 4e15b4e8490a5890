// pointGeojson: the passes of a point run as a GeoJSON FeatureCollection (RFC 7946).
//
// Given:    request  the query as given
//           point    the point, the radius and orbit range searched, and the passes
//           model    the swath model parameters the search used
// Returned: (value)  {"type": "FeatureCollection", then the query as pointJson writes it
//           ("search", "start", "stop", "latitude", "longitude", "radius_km", "first_orbit",
//           "last_orbit", with --tz "time_zone", "conditions"), then "features": one Feature
//           per pass in the search's order (passGeojsonFeature, near the point; for the band
//           near the band's centre, 30.5 degrees north)}, one feature per line.
// Notes:    The query's members are foreign members, which RFC 7946 (section 6.1) lets a
//           FeatureCollection carry; readers that do not know them pass them by. The point
//           itself is no feature, so that every feature is a pass.
// Calls:    passGeojsonFeature, conditionsJsonObject, jsonQuoted, shortestReal.
#include "formats.h"

namespace kova {

std::string pointGeojson(const kova::PlanRequest &request, const kova::PlanPoint &point,
                         const SwathModel &model) {
  std::string out = "{\n  \"type\": \"FeatureCollection\",\n";
  out += std::string("  \"search\": ") + (request.band ? "\"band\"" : "\"point\"") + ",\n";
  out += "  \"start\": " + jsonQuoted(kova::isoDateText(*request.start)) + ",\n";
  out += "  \"stop\": " + jsonQuoted(kova::isoDateText(*request.stop)) + ",\n";
  out += "  \"latitude\": " + shortestReal(point.latitude) + ",\n";
  out += "  \"longitude\": " + shortestReal(point.longitude) + ",\n";
  out += "  \"radius_km\": " + std::to_string(static_cast<int>(point.radiusUsed)) + ",\n";
  out += "  \"first_orbit\": " + std::to_string(point.firstOrbit) + ",\n";
  out += "  \"last_orbit\": " + std::to_string(point.lastOrbit) + ",\n";
  if (request.timeZone) out += "  \"time_zone\": " + jsonQuoted(*request.timeZone) + ",\n";
  out += "  \"conditions\": " + conditionsJsonObject(request.conditions) + ",\n";
  out += "  \"features\": [";
  const double refLat = request.band ? 30.5 : static_cast<double>(point.latitude);
  const double refLon = static_cast<double>(point.longitude);
  const char *separator = "\n    ";
  for (const PassRecord &pass : point.passes) {
    out +=
        separator + passGeojsonFeature(pass, model, refLat, refLon, request.timeZone.has_value());
    separator = ",\n    ";
  }
  out += point.passes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace kova
