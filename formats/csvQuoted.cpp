// csvQuoted: one field as RFC 4180 writes it.
//
// Given:    value   the field's text
// Returned: (value) the text as it is, or, when it holds a comma, a double quote, a carriage
//                   return or a line feed, in double quotes with each quote doubled
// Notes:    Site names are the users' own and may hold any of these.
#include "formats.h"

namespace kova {

std::string csvQuoted(const std::string &value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

}  // namespace kova
