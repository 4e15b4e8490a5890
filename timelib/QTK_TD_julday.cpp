// QTK_TD_julday: calendar date to Julian day number (proleptic Gregorian calendar).
//
// Given:    year, month, day   astronomical year numbering (year 0 precedes year 1);
//                              not validated
// Returned: (function)         the number of the day whose noon has that Julian date;
//                              2000-01-01 is 2451545, 1993-01-01 is 2448989. The Julian
//                              date of the midnight that begins the date is this less 0.5.
// Notes:    The integer formula of Fliegel and Van Flandern. Every division truncates
//           toward zero, also for a negative dividend: the month term e is -1 for January
//           and February and 0 from March on, which counts the year from March so that the
//           leap day falls at its end. Months and days outside their ranges fold into the
//           neighbouring months (2000-02-30 is 2000-03-01, day 0 is the last of the month
//           before). The terms are formed in 64-bit arithmetic and the sum is taken modulo
//           2^32, so no input overflows.
// Calls:    nothing.
#include "qtk_time.h"

#include <cstdint>

extern "C" int32_t QTK_TD_julday(int32_t year, int32_t month, int32_t day) {
  const int64_t y = year;
  const int64_t m = month;
  const int64_t e = (m - 14) / 12;
  const int64_t p = 1461 * (y + 4800 + e) / 4;
  const int64_t q = 367 * (m - 2 - 12 * e) / 12;
  const int64_t s = 3 * ((y + 4900 + e) / 100) / 4;  // centuries first, then times 3 / 4
  const uint64_t sum = static_cast<uint64_t>(p) + static_cast<uint64_t>(int64_t{day}) +
                       static_cast<uint64_t>(q) - static_cast<uint64_t>(s) - uint64_t{32075};
  return static_cast<int32_t>(static_cast<uint32_t>(sum));
}
