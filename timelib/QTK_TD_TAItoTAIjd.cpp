// QTK_TD_TAItoTAIjd: continuous TAI seconds to a two-part TAI Julian date.
//
// Given:    tai        seconds since 1993-01-01T00:00:00 UTC (= 00:00:27 TAI)
// Returned: taiJd      {day part, fraction}, day part on a TAI midnight, 0 <= fraction < 1
//           (function) taiJd, so that calls can be chained
// Notes:    The remainder is taken with fmod, so instants before the epoch keep their sign
//           until the final borrow; 27 s is exactly 0.0003125 day.
// Calls:    nothing.
#include "qtk_time.h"

#include <cmath>

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kEpochDay = 2448988.5;     // Julian date of 1993-01-01T00:00:00
constexpr double kEpochOffset = 0.0003125;  // 27 s in days
}  // namespace

double *QTK_TD_TAItoTAIjd(TaiSeconds tai, JulianDatePair taiJd) {
  const double r = std::fmod(tai, kSecondsPerDay);  // sign of tai
  const double wholeDays = (tai - r) / kSecondsPerDay;
  double day = wholeDays + kEpochDay;
  const double partDay = r / kSecondsPerDay;
  double fraction = partDay + kEpochOffset;
  if (fraction >= 1.0) {
    day = day + 1.0;
    fraction = fraction - 1.0;
  } else if (fraction < 0.0) {
    day = day - 1.0;
    fraction = fraction + 1.0;
  }
  taiJd[0] = day;
  taiJd[1] = fraction;
  return taiJd;
}
