// QTK_TD_TAIjdtoTAI: TAI Julian date pair to continuous TAI seconds.
//
// Given:    taiJd      TAI pair {D, F}
// Returned: (function) TaiSeconds: (D - 2448988.5) * 86400 + (F - 0.0003125) * 86400
// Notes:    2448988.5 is 1993-01-01T00:00:00; the epoch of TaiSeconds is 27 s later on the
//           TAI scale (TAI-UTC was 27 s then), and 0.0003125 day is exactly 27 s. Each part
//           is scaled on its own, so the day part's size costs the fraction no precision.
// Calls:    nothing.
#include "qtk_time.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kEpochDay = 2448988.5;     // Julian date of 1993-01-01T00:00:00
constexpr double kEpochOffset = 0.0003125;  // 27 s in days
}  // namespace

TaiSeconds QTK_TD_TAIjdtoTAI(const JulianDatePair taiJd) {
  const double daySeconds = (taiJd[0] - kEpochDay) * kSecondsPerDay;
  const double fractionSeconds = (taiJd[1] - kEpochOffset) * kSecondsPerDay;
  return daySeconds + fractionSeconds;
}
