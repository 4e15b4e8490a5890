// QTK_TD_KOVAtoTAI: spacecraft clock bytes (most significant first) to TAI seconds.
//
// Given:    bytes      eight bytes as the spacecraft sends them: bytes 0-3 the whole
//                      seconds since the TaiSeconds epoch, bytes 4-7 the fraction in units
//                      of 2^-32 s, each word most significant byte first whatever the host
// Returned: tai        fraction / 2^32 + whole seconds, in double precision
//           (function) TIME_OK, always
// Notes:    The words are assembled arithmetically from unsigned bytes, so the host's byte
//           order plays no part.
// Calls:    nothing.
#include "qtk_time.h"

#include <cstdint>

namespace {
uint32_t bigEndianWord(const unsigned char *b) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}
}  // namespace

extern "C" int QTK_TD_KOVAtoTAI(const SpacecraftClockBytes bytes, TaiSeconds *tai) {
  const uint32_t whole = bigEndianWord(bytes);
  const uint32_t units = bigEndianWord(bytes + 4);
  const double fraction = static_cast<double>(units) / 4294967296.0;
  const double seconds = fraction + static_cast<double>(whole);
  *tai = seconds;
  return TIME_OK;
}
