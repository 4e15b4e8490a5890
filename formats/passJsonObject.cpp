// passJsonObject: the JSON object of one pass.
//
// Given:    pass       the pass and its texts
//           localTime  whether the run has a time zone (--tz)
// Returned: (value) {"orbit", "range_km", "segment", "direction" (null within 20 km),
//                   "crossing_utc", "crossing_tai", "lmst", "lon_max_lat", and with
//                   localTime "local_time"} on one line: the same object for a point and for
//                   a site
// Calls:    jsonQuoted, shortestReal, kova::directionName.
#include "formats.h"

namespace kova {

std::string passJsonObject(const PassRecord &pass, bool localTime) {
  const kova::Pass &p = pass.pass;
  const std::string direction = std::string(kova::directionName(p.direction));
  const std::string sun = sunElevationText(pass.sunElevationDeg);
  return "{\"orbit\": " + std::to_string(p.orbit) + ", \"range_km\": " + std::to_string(p.rangeKm) +
         ", \"segment\": " +
         (p.segment == kova::Segment::kAscending ? "\"ascending\"" : "\"descending\"") +
         ", \"direction\": " + (direction.empty() ? "null" : jsonQuoted(direction)) +
         ", \"crossing_utc\": " + jsonQuoted(pass.crossingUtc) +
         ", \"crossing_tai\": " + shortestReal(p.crossingTai) +
         ", \"lmst\": " + jsonQuoted(pass.lmst) +
         ", \"lon_max_lat\": " + shortestReal(p.lonMaxLat) +
         (localTime ? ", \"local_time\": " + jsonQuoted(pass.localTime) : std::string()) +
         ", \"sun_elevation_deg\": " + (sun.empty() ? std::string("null") : sun) + "}";
}

}  // namespace kova
