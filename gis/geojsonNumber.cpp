// geojsonNumber: a coordinate's text for GeoJSON, the shortest that reads back exactly.
//
// Given:    value   a finite double
// Returned: (value) std::to_chars' shortest round-trip text ("180", "-17.5", "1e-07"),
//                   which is a JSON number; a NaN or an infinity, which JSON cannot hold,
//                   gives "null"
// Notes:    The geometry routines never produce a non-finite coordinate.
#include <charconv>
#include <cmath>

#include "kova_gis.h"

namespace kova {

std::string geojsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace kova
