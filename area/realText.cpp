// realText: the shortest decimal text of a double that reads back as the same double.
//
// Given:    value   any double
// Returned: (value) std::to_chars' shortest form ("0.5", "1e+30", "inf", "nan")
// Notes:    Used where a message quotes a coordinate or a location, so that it shows the
//           number as written or as GEOS computed it, without noise digits.
// Calls:    std::to_chars.
#include <charconv>

#include "area_detail.h"

namespace kova {
namespace area_detail {

std::string realText(double value) {
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace area_detail
}  // namespace kova
