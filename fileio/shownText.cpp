// shownText: a value as a message shows it.
//
// Given:    text     any bytes (a field, a header name, a query parameter, a parser's message)
//           longest  the most bytes of the text shown (std::string::npos: all of it)
// Returned: (value)  the text on one line: line feed, carriage return and tab as \n, \r and
//                    \t, other control bytes (and DEL) as \xNN with upper-case digits; cut
//                    after `longest` bytes with "..." appended, the cut moved back to the
//                    start of a UTF-8 character it would split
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
    // A UTF-8 character the cut split is left out whole (its lead byte and the continuation
    // bytes after it); one that ends right at the cut stays. Continuation bytes without a
    // lead byte (not UTF-8) go too.
    std::size_t lead = out.size();
    while (lead > 0 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80) --lead;
    const unsigned char first = lead > 0 ? static_cast<unsigned char>(out[lead - 1]) : 0;
    if (first >= 0xC0) {
      const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
      if (out.size() - (lead - 1) != length) out.resize(lead - 1);
    } else {
      out.resize(lead);
    }
    out += "...";
  }
  return out;
}

}  // namespace kova_io
