// icsEventUid: the UID of a pass's calendar event.
//
// Given:    orbit     orbit number
//           band      the band search (true) or the point search (false)
//           latitude, longitude   the point, degrees, as searched (the band's point: the one
//                     whose longitude centres the band)
//           siteName  the site's name for a run over named sites; empty for a point
//           radiusKm  the radius searched, km (the 20 km step the search used)
// Returned: (function) "<orbit>-<kind>-<place>-<radius>km@kova", where kind is "point" or
//           "band", place is "<latitude>_<longitude>" (shortest exact decimal, the
//           longitude folded into -180 .. 180 as GEO has it), preceded by "site-<name>-"
//           for a named site; for example "79741-point-30.5_-80.5-780km@kova".
// Notes:    Everything that decides which passes a run lists is in the UID, and nothing that
//           varies between runs of one query (no crossing instant, no run time): two points
//           or sites, two search kinds or two radii never share a UID, and a later run of
//           the same query (an overlapping range, updated prediction data) carries the same
//           UIDs, so that a calendar updates those events instead of doubling them. The
//           site's name is percent-encoded (every octet but letters, digits, '.', '_' and
//           '~'), so that no name can imitate another site's or a point's UID, and the UID
//           holds only characters every calendar program keeps.
// Calls:    shortestReal.

#include <cmath>
#include "formats.h"

namespace kova {

namespace {

std::string percentEncoded(const std::string &text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

}  // namespace

std::string icsEventUid(int orbit, bool band, float latitude, float longitude,
                        const std::string &siteName, float radiusKm) {
  // Folded in double (exact for a float's turn of 360) and held single again, so that the
  // text is the float's shortest form.
  double folded = std::fmod(static_cast<double>(longitude), 360.0);
  if (folded > 180.0) folded -= 360.0;
  if (folded <= -180.0) folded += 360.0;
  const float lon = static_cast<float>(folded);
  std::string uid = std::to_string(orbit) + (band ? "-band-" : "-point-");
  if (!siteName.empty()) uid += "site-" + percentEncoded(siteName) + "-";
  uid += shortestReal(latitude) + "_" + shortestReal(lon);
  uid += "-" + shortestReal(radiusKm) + "km@kova";
  return uid;
}

}  // namespace kova
