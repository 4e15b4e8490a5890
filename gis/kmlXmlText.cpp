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
//           Calls: utf8SequenceAt.
#include "gis_internal.h"

namespace kova {

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string kmlXmlText(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned long cp = 0;
    const std::size_t length = gisdetail::utf8SequenceAt(text, i, &cp);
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
