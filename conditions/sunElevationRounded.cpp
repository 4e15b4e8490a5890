// sunElevationRounded: the sun's elevation as written, as a number.
//
// Given:    elevationDeg  degrees (sunElevationDeg), or NaN
// Returned: (function)    the double nearest to sunElevationText's decimal for the value
//                         (0.0 where the text is "0.0", from either side); NaN for NaN or
//                         an infinity
// Notes:    Reads the fixed text back with std::from_chars, which rounds to the nearest
//           double as strtod does, so the value is exactly what reading the written column
//           gives; a run computes it for every crossing it keeps, a region run for every
//           crossing of every cell, so it makes no std::string and uses no printf.
// Calls:    nothing.
#include <charconv>
#include <cmath>

#include "kova_conditions.h"

namespace kova {

double sunElevationRounded(double elevationDeg) {
  if (!std::isfinite(elevationDeg)) return std::nan("");
  char text[328];  // room for any finite double written with one decimal
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, elevationDeg, std::chars_format::fixed, 1);
  double value = 0.0;
  std::from_chars(text, r.ptr, value);
  return value == 0.0 ? 0.0 : value;  // "-0.0" is written "0.0"
}

}  // namespace kova
