// trimmedField: a CSV field without the blanks around it.
//
// Given:    text    a field's text
// Returned: (value) the text without leading and trailing spaces and tabs; empty when it
//                   holds nothing else
// Notes:    Only spaces and tabs: a quoted line break inside a field is part of its value.
// Calls:    nothing.
#include "csv_records.h"

namespace kova_io {

std::string trimmedField(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace kova_io
