// QTK_TD_TAItoKOVA: continuous TAI seconds to the KOVA spacecraft clock words.
//
// Given:    tai        TAI seconds since 1993-01-01T00:00:00 UTC, the clock's own zero
// Returned: clock      word 0 whole seconds (truncated), word 1 the fraction of a second
//                      in units of 2^-32 s (rounded to the nearest unit, halves upward);
//                      written only under TIME_OK
//           (function) TIME_OK                  the clock is written
//                      TIME_OUT_OF_CLOCK_RANGE  tai < 0, tai >= 2^32 s (after 2129-02-07)
//                                               or not a number; nothing is written
// Notes:    A fraction of 1 - 2^-33 s or more rounds up to a whole 2^32 units. A double
//           holds such a fraction only for instants below 2^20 s after the epoch; the
//           second is then carried (seconds word + 1, fraction word 0) instead of leaving
//           the clock almost one second early, and the range test applies to the carried
//           value.
// Calls:    nothing.
#include "qtk_time.h"

#include <cstdint>

namespace {
constexpr double kFractionUnitsPerSecond = 4294967296.0;  // 2^32
constexpr double kClockLimit = 4294967296.0;              // the seconds word holds < 2^32
}  // namespace

extern "C" int QTK_TD_TAItoKOVA(TaiSeconds tai, SpacecraftClock clock) {
  // The clock counts from its epoch up to 2^32 s; a NaN lies in no range either.
  if (!(tai >= 0.0 && tai < kClockLimit)) {
    return TIME_OUT_OF_CLOCK_RANGE;
  }

  const double whole = static_cast<double>(static_cast<uint32_t>(tai));  // truncated
  const double fraction = tai - whole;                                   // exact, in [0, 1)
  const double scaled = fraction * kFractionUnitsPerSecond;
  const double rounded = scaled + 0.5;

  uint64_t seconds = static_cast<uint64_t>(whole);
  uint64_t units = 0;
  if (rounded >= kFractionUnitsPerSecond) {
    seconds = seconds + 1;  // the fraction rounded up to a whole second: carry it
  } else {
    units = static_cast<uint64_t>(rounded);
  }
  if (seconds >= static_cast<uint64_t>(kClockLimit)) {
    return TIME_OUT_OF_CLOCK_RANGE;
  }

  clock[0] = static_cast<uint32_t>(seconds);
  clock[1] = static_cast<uint32_t>(units);
  return TIME_OK;
}
