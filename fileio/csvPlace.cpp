// csvPlace: the place of a field in a CSV file's messages.
//
// Given:    line    the line the field begins on, 1-based
//           column  the field's position in its record, 1-based
// Returned: (value) "line L, column C"
// Calls:    nothing.
#include "csv_records.h"

namespace kova_io {

std::string csvPlace(int line, std::size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace kova_io
