// icsEscaped: a text as an iCalendar TEXT value (RFC 5545, 3.3.11).
//
// Given:    value   UTF-8 text
// Returned: (value) backslash, semicolon and comma escaped with a backslash, a line feed as
//                   "\n"; a carriage return and any other control character but the tab
//                   (which TEXT may not hold) as a space
#include "formats.h"

namespace kova {

std::string icsEscaped(const std::string &value) {
  std::string text;
  for (char c : value) {
    if (c == '\\' || c == ';' || c == ',') {
      text += '\\';
      text += c;
    } else if (c == '\n') {
      text += "\\n";
    } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
      text += ' ';
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace kova
