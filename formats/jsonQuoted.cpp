// jsonQuoted: a text as a JSON string literal.
//
// Given:    value   UTF-8 text
// Returned: (value) the text in double quotes, with the quote and the backslash escaped and
//                   every control character below 0x20 written as \u00XX
// Notes:    Other bytes pass unchanged: the sites file is checked to be UTF-8, and so is
//           every text the program makes.
#include "formats.h"

namespace kova {

std::string jsonQuoted(const std::string &value) {
  std::string text = "\"";
  for (unsigned char c : value) {
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      text += escaped;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text + "\"";
}

}  // namespace kova
