// icsTextValue: a text as the value of an iCalendar TEXT property (RFC 5545, 3.3.11).
//
// Given:    text       UTF-8 text
// Returned: (function) the text with backslash, semicolon and comma escaped with a
//                      backslash and a line feed written "\n"; a carriage return and every
//                      other control character but the tab (which TEXT may not hold) as a
//                      space
// Notes:    The calendar writer's own escaping, so that the lines made here read back like
//           the rest of an event's.
// Calls:    nothing.
#include "kova_conditions.h"

namespace kova {

std::string icsTextValue(const std::string &text) {
  std::string value;
  value.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      value += '\\';
      value += c;
    } else if (c == '\n') {
      value += "\\n";
    } else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
      value += ' ';
    } else {
      value += c;
    }
  }
  return value;
}

}  // namespace kova
