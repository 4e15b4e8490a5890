// QTK_TD_SCtoTAI: spacecraft clock words to continuous TAI seconds.
//
// Given:    clock      word 0 whole seconds since the TaiSeconds epoch, word 1 the
//                      fraction in units of 2^-32 s, both in host byte order
// Returned: tai        word 1 / 2^32 + word 0, in double precision
//           (function) TIME_OK, always: every clock value converts out (no range test)
// Notes:    The fraction is divided first and the whole seconds added after, so the
//           largest value (2^32 - 1, 2^32 - 1) rounds to 4294967296.0.
// Calls:    nothing.
#include "qtk_time.h"

extern "C" int QTK_TD_SCtoTAI(const SpacecraftClock clock, TaiSeconds *tai) {
  const double fraction = static_cast<double>(clock[1]) / 4294967296.0;
  const double seconds = fraction + static_cast<double>(clock[0]);
  *tai = seconds;
  return TIME_OK;
}
