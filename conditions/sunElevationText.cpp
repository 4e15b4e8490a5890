// sunElevationText: the sun's elevation as the pass lists write it.
//
// Given:    elevationDeg  degrees (sunElevationDeg), or NaN
// Returned: (function)    the value rounded to one decimal, "-8.7", "12.0", "90.0"; "0.0"
//                         for every value that rounds to zero from either side (no "-0.0",
//                         which would read as below the horizon); empty for NaN or an
//                         infinity, for the caller to write as an empty field or null
// Notes:    The rounding is that of the double's exact binary value to the nearest tenth,
//           ties to even (std::to_chars in fixed form with one digit: the same text as
//           printf's "%.1f", without the printf family on the writers' hot path), so a
//           value and its text never differ by more than 0.05 degree. A condition compares
//           the value as written (sunElevationRounded), so that a reader filtering the
//           column gets the same passes: a pass at 0.03 degrees is written "0.0" and does
//           not meet "sun above 0".
// Calls:    nothing.
#include <charconv>
#include <cmath>

#include "kova_conditions.h"

namespace kova {

std::string sunElevationText(double elevationDeg) {
  if (!std::isfinite(elevationDeg)) return "";
  char text[328];  // room for any finite double written with one decimal
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, elevationDeg, std::chars_format::fixed, 1);
  std::string shown(text, r.ptr);
  if (shown == "-0.0") shown = "0.0";
  return shown;
}

}  // namespace kova
