// appendJsonQuoted: a text as a JSON string literal, appended to a buffer.
//
// Given:    value   UTF-8 text
// Returned: *out    the text in double quotes appended, with the quote and the backslash
//                   escaped and every control character below 0x20 written as \u00XX
//                   (lower-case hexadecimal digits)
// Notes:    Other bytes pass unchanged: the sites file is checked to be UTF-8, and so is
//           every text the program makes. The runs of plain bytes between escapes are
//           appended whole.
// Calls:    nothing.
#include "formats.h"

namespace kova {

void appendJsonQuoted(std::string *out, const std::string &value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out->push_back('"');
  std::size_t plain = 0;  // the start of the bytes not yet appended
  for (std::size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    out->append(value, plain, i - plain);
    plain = i + 1;
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(static_cast<char>(c));
    } else {
      const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out->append(escaped, sizeof escaped);
    }
  }
  out->append(value, plain, value.size() - plain);
  out->push_back('"');
}

}  // namespace kova
