// kmlXmlText: text made safe for XML character data and attribute values (KML).
//
// Given:    text    any bytes, meant as UTF-8
// Returned: (value) the text with & < > " ' as &amp; &lt; &gt; &quot; &apos;; tab, line feed
//                   and carriage return as &#9; &#10; &#13; (so that an attribute keeps
//                   them); every other control character (U+0000 .. U+001F, U+007F ..
//                   U+009F), U+FFFE and U+FFFF, and each byte that does not begin a
//                   well-formed UTF-8 sequence as U+FFFD, the replacement character
// Notes:    XML 1.0 forbids the C0 controls but tab, line feed and carriage return, and a
//           reader rejects a file that is not UTF-8; so whatever a name or value holds, the
//           document stays well-formed. Overlong forms, surrogates and code points past
//           U+10FFFF are not well-formed.
#include "kova_gis.h"

namespace kova {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when none.
std::size_t sequenceAt(const std::string &text, std::size_t i, unsigned long *codePoint) {
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned long cp = 0, least = 0;
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0u) != 0x80u) return 0;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *codePoint = cp;
  return length;
}

}  // namespace

std::string kmlXmlText(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned long cp = 0;
    const std::size_t length = sequenceAt(text, i, &cp);
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    switch (cp) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xFFFE || cp == 0xFFFF) {
          out += kReplacement;
        } else {
          out.append(text, i, length);
        }
    }
    i += length;
  }
  return out;
}

}  // namespace kova
