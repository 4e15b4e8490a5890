// map_text.h: text helpers shared by the map and KML writers (the maps' and the KML
// documents' own).
#ifndef KOVA_MAPS_MAP_TEXT_H
#define KOVA_MAPS_MAP_TEXT_H

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "kova_gis.h"

namespace kova {
namespace maptext {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;

// printf into a std::string, of any length.
inline std::string format(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(&out[0], out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

// XML text (the SVG maps' and the KML documents') goes through kova::kmlXmlText
// (kova_gis.h): markup characters as entities, the characters XML 1.0 forbids replaced.

// A longitude folded into (-180, 180], degrees.
inline double foldLongitude(double lon) {
  double folded = std::fmod(lon, 360.0);
  if (folded > 180.0) folded -= 360.0;
  if (folded <= -180.0) folded += 360.0;
  return folded;
}

// "30.5°N", "80°W", "0°", "180°": one decimal when the value is not whole.
inline std::string degreeLabel(double value, bool latitude) {
  const double v = latitude ? value : foldLongitude(value);
  const double magnitude = std::fabs(v);
  std::string number = std::fabs(magnitude - std::round(magnitude)) < 1e-9
                           ? format("%.0f", magnitude)
                           : format("%.1f", magnitude);
  std::string hemisphere;
  if (magnitude > 1e-9 && !(!latitude && std::fabs(magnitude - 180.0) < 1e-9)) {
    hemisphere = latitude ? (v > 0 ? "N" : "S") : (v > 0 ? "E" : "W");
  }
  return number + "\u00B0" + hemisphere;
}

// The point at great-circle distance `distance` (degrees of arc) and bearing `bearing`
// (degrees from north) from (lat, lon), on the sphere; the longitude continuous with lon.
struct LatLon {
  double lat, lon;
};
inline LatLon destination(double lat, double lon, double distance, double bearing) {
  const double p1 = lat * kRadPerDeg;
  const double d = distance * kRadPerDeg;
  const double b = bearing * kRadPerDeg;
  const double p2 =
      std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(b));
  const double dl = std::atan2(std::sin(b) * std::sin(d) * std::cos(p1),
                               std::cos(d) - std::sin(p1) * std::sin(p2));
  return {p2 / kRadPerDeg, lon + dl / kRadPerDeg};
}

}  // namespace maptext
}  // namespace kova

#endif  // KOVA_MAPS_MAP_TEXT_H
