// QTK_TD_JulianDateSplit: bring a two-part Julian date into normal form.
//
// Given:    in         {a, b}, two doubles whose sum is the Julian date, in either order
// Returned: out        {day part, fraction}: the day part a whole number plus 0.5 (the
//                      Julian date of the midnight that begins the day), 0 <= fraction < 1
//           (function) out, so that calls can be chained
// Notes:    Both inputs are copied before anything is written, so in and out may be the
//           same pair. The element of larger magnitude becomes the day part, which keeps
//           the precision of the small one. The sum is kept up to the rounding of the few
//           additions, done in the order written. A negative fraction so small that adding
//           a day gives exactly 1 is dropped (fraction 0) rather than borrowing a day that
//           would leave a fraction of 1.
// Calls:    nothing.
#include "qtk_time.h"

#include <cmath>

extern "C" double *QTK_TD_JulianDateSplit(const JulianDatePair in, JulianDatePair out) {
  // 1. Copy both inputs.
  double dayPart = in[0];
  double fraction = in[1];

  // 2. The larger magnitude is the day part; on equal magnitudes the order stays.
  if (std::fabs(fraction) > std::fabs(dayPart)) {
    const double t = dayPart;
    dayPart = fraction;
    fraction = t;
  }

  // 3. Move the day part onto a midnight (n + 0.5); the fraction takes up the difference.
  const double r = std::fmod(dayPart, 1.0);
  if (r != 0.5) {
    dayPart = (dayPart - r) + 0.5;
    fraction = (fraction + r) - 0.5;
  }

  // 4. Whole days in the fraction go to the day part.
  if (std::fabs(fraction) >= 1.0) {
    const double w = std::fmod(fraction, 1.0);
    dayPart = (fraction - w) + dayPart;
    fraction = w;
  }

  // 5. A negative fraction borrows one day.
  if (fraction < 0.0) {
    if (fraction + 1.0 < 1.0) {
      dayPart = dayPart - 1.0;
      fraction = fraction + 1.0;
    } else {
      fraction = 0.0;
    }
  }

  // 6. Write the result.
  out[0] = dayPart;
  out[1] = fraction;
  return out;
}
