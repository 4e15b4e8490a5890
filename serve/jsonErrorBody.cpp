// jsonErrorBody: the body of every error answer of the server.
//
// Given:    message  what went wrong, as the command line says it (any bytes)
// Returned: {"error": "<message>"} and a line break, valid JSON (and valid UTF-8) whatever
//           the message holds: a quote, a backslash and every control character are escaped
//           (\", \\, \n, \r, \t, else \u00XX); a well-formed UTF-8 sequence is kept as it is;
//           every byte that is not part of one (a stray continuation byte, a byte that can
//           never occur in UTF-8 such as 0xC0, an overlong form, a surrogate, a code point
//           above U+10FFFF, a sequence cut short) becomes \ufffd, the replacement character.
// Notes:    The messages quote the request's values, percent-decoded, which can be any
//           bytes ("/%c0%ae" gives two bytes that are no UTF-8: "\ufffd\ufffd").
// Calls:    nothing.
#include <cstdio>

#include "http_layer.h"

namespace {

// The length of the well-formed UTF-8 sequence at text[at] (2 to 4), or 0 when none begins
// there (the ranges of the Unicode standard's table of well-formed byte sequences).
std::size_t sequenceLength(const std::string &text, std::size_t at) {
  const auto byte = [&](std::size_t k) {
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  const unsigned c = byte(0);
  const auto within = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  if (within(c, 0xC2, 0xDF)) return within(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (within(c, 0xE0, 0xEF)) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = c == 0xED ? 0x9F : 0xBF;
    return within(byte(1), lo, hi) && within(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (within(c, 0xF0, 0xF4)) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
    return within(byte(1), lo, hi) && within(byte(2), 0x80, 0xBF) && within(byte(3), 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

}  // namespace

std::string jsonErrorBody(const std::string &message) {
  std::string text = "{\"error\": \"";
  for (std::size_t at = 0; at < message.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(message[at]);
    switch (c) {
      case '"':
        text += "\\\"";
        continue;
      case '\\':
        text += "\\\\";
        continue;
      case '\n':
        text += "\\n";
        continue;
      case '\r':
        text += "\\r";
        continue;
      case '\t':
        text += "\\t";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      text += escaped;
    } else if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (const std::size_t length = sequenceLength(message, at); length > 0) {
      text.append(message, at, length);
      at += length - 1;
    } else {
      text += "\\ufffd";
    }
  }
  return text + "\"}\n";
}
