// shownText: a value as a message shows it.
//
// Given:    text     any bytes (a field, a header name, a query parameter, a parser's message)
//           longest  the most bytes of the text shown (std::string::npos: all of it)
// Returned: (value)  the text on one line: line feed, carriage return and tab as \n, \r and
//                    \t, other control bytes (and DEL) as \xNN with upper-case digits; cut
//                    after `longest` bytes with "..." appended, the cut moved back to the
//                    start of a UTF-8 character
// Notes:    A message is one line whatever the input held, and a long value cannot make it
//           unreadable.
// Calls:    nothing.
#include "shown_text.h"

namespace kova_io {

std::string shownText(const std::string &text, std::size_t longest) {
  static const char *const kHex = "0123456789ABCDEF";
  std::string out;
  std::size_t i = 0;
  for (; i < text.size() && i < longest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) {
    // Drop a UTF-8 character the cut split: its continuation bytes, then its lead byte.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    out += "...";
  }
  return out;
}

}  // namespace kova_io
