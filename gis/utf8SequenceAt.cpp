// utf8SequenceAt: the well-formed UTF-8 sequence at a place in a text (internal).
//
// Given:    text       any bytes
//           i          an index within text
// Returned: *codePoint the sequence's code point (set only when there is one)
//           (value)    the sequence's length, 1 .. 4; 0 when the bytes at i are not a
//                      well-formed sequence: a stray continuation byte, a lead byte not
//                      followed by its continuation bytes, an overlong form, a surrogate
//                      (U+D800 .. U+DFFF) or a code point past U+10FFFF
#include "gis_internal.h"

namespace kova {
namespace gisdetail {

std::size_t utf8SequenceAt(const std::string &text, std::size_t i, unsigned long *codePoint) {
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

}  // namespace gisdetail
}  // namespace kova
