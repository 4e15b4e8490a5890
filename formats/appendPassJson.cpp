// appendPassJson: the JSON object of one pass, appended to a chunk.
//
// Given:    pass       the pass and its texts
//           localTime  whether the run has a time zone (--tz)
// Returned: *out       {"orbit", "range_km", "segment", "direction" (null within 20 km),
//                      "crossing_utc", "crossing_tai", "lmst", "lon_max_lat", with
//                      localTime "local_time", and "sun_elevation_deg" (null when not
//                      computed)} on one line, appended
// Notes:    The numbers go through std::to_chars (number_text.h), the texts through
//           appendJsonQuoted, into the caller's one buffer.
// Calls:    appendJsonQuoted, kova::directionName, sunElevationText.
#include "formats.h"
#include "number_text.h"

namespace kova {

void appendPassJson(std::string *out, const PassRecord &pass, bool localTime) {
  const kova::Pass &p = pass.pass;
  const char *direction = kova::directionName(p.direction);
  out->append("{\"orbit\": ");
  numtext::appendInteger(out, p.orbit);
  out->append(", \"range_km\": ");
  numtext::appendInteger(out, p.rangeKm);
  out->append(p.segment == kova::Segment::kAscending ? ", \"segment\": \"ascending\""
                                                     : ", \"segment\": \"descending\"");
  out->append(", \"direction\": ");
  if (*direction == '\0') {
    out->append("null");
  } else {
    appendJsonQuoted(out, direction);
  }
  out->append(", \"crossing_utc\": ");
  appendJsonQuoted(out, pass.crossingUtc);
  out->append(", \"crossing_tai\": ");
  numtext::appendShortest(out, p.crossingTai);
  out->append(", \"lmst\": ");
  appendJsonQuoted(out, pass.lmst);
  out->append(", \"lon_max_lat\": ");
  numtext::appendShortest(out, p.lonMaxLat);
  if (localTime) {
    out->append(", \"local_time\": ");
    appendJsonQuoted(out, pass.localTime);
  }
  out->append(", \"sun_elevation_deg\": ");
  const std::string sun = sunElevationText(pass.sunElevationDeg);
  out->append(sun.empty() ? std::string("null") : sun);
  out->push_back('}');
}

}  // namespace kova
