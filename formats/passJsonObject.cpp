// passJsonObject: the JSON object of one pass.
//
// Given:    pass       the pass and its texts
//           localTime  whether the run has a time zone (--tz)
// Returned: (value) {"orbit", "range_km", "segment", "direction" (null within 20 km),
//                   "crossing_utc", "crossing_tai", "lmst", "lon_max_lat", and with
//                   localTime "local_time"} on one line: the same object for a point and for
//                   a site
// Calls:    appendPassJson.
#include "formats.h"

namespace kova {

std::string passJsonObject(const PassRecord &pass, bool localTime) {
  std::string object;
  appendPassJson(&object, pass, localTime);
  return object;
}

}  // namespace kova
