// jsonQuoted: a text as a JSON string literal.
//
// Given:    value   UTF-8 text
// Returned: (value) the text in double quotes, with the quote and the backslash escaped and
//                   every control character below 0x20 written as \u00XX
// Notes:    Other bytes pass unchanged: the sites file is checked to be UTF-8, and so is
//           every text the program makes.
// Calls:    appendJsonQuoted.
#include "formats.h"

namespace kova {

std::string jsonQuoted(const std::string &value) {
  std::string text;
  text.reserve(value.size() + 2);
  appendJsonQuoted(&text, value);
  return text;
}

}  // namespace kova
