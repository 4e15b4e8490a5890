// icsLocationLines: the place of a calendar event at a point (RFC 5545, 3.8.1.6, 3.8.1.7).
//
// Given:    name       the site's name (plain UTF-8), or empty for a point without one
//           latitude   the point, degrees, -90 .. 90, single precision as searched
//           longitude  degrees, -360 .. 360, not normalised
// Returned: (function) two lines, each without a line end and unfolded:
//                        LOCATION:<name as TEXT, or "LAT, LON" when the name is empty>
//                        GEO:<LAT>;<LON>
// Notes:    1. GEO's values are plain decimals (RFC 5545's FLOAT has no exponent), each the
//              shortest that reads back as the same single-precision value; GEO's longitude
//              is folded into -180 .. 180 (-80.5 for 279.5), in single precision, where the
//              subtraction of 360 is exact for every longitude it applies to, so that no
//              noise digit appears. LOCATION's coordinates are the same texts, the longitude
//              as given.
//           2. The caller folds the lines at 75 octets with CRLF line ends, as the
//              calendar's other lines are (the planner's icsContentLine).
// Calls:    icsTextValue.
#include <charconv>
#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {

// The shortest plain decimal that reads back as the same float.
std::string plainDecimal(float value) {
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, r.ptr);
}

}  // namespace

std::vector<std::string> icsLocationLines(const std::string &name, float latitude,
                                          float longitude) {
  float geoLongitude = std::fmod(longitude, 360.0f);  // exact
  if (geoLongitude > 180.0f) geoLongitude -= 360.0f;
  if (geoLongitude < -180.0f) geoLongitude += 360.0f;
  if (geoLongitude == 0.0f) geoLongitude = 0.0f;  // no "-0" for the meridian
  const std::string place =
      name.empty() ? plainDecimal(latitude) + ", " + plainDecimal(longitude) : name;
  return {"LOCATION:" + icsTextValue(place),
          "GEO:" + plainDecimal(latitude) + ";" + plainDecimal(geoLongitude)};
}

}  // namespace kova
