// QTK_TD_calday: Julian day number to calendar date (proleptic Gregorian calendar).
//
// Given:    julianDay          the number of the day whose noon has that Julian date
// Returned: year, month, day   the calendar date, astronomical year numbering; no switch to
//                              the Julian calendar in 1582 (day 2299160 is 1582-10-14)
// Notes:    The inverse integer formula of Fliegel and Van Flandern; every division
//           truncates toward zero. The intermediate quantities are 64-bit (4000 x (l + 1)
//           exceeds 32 bits for every present-day date). A caller holding a normalised
//           Julian date pair passes its day part + 0.5, truncated, for that date.
// Calls:    nothing.
#include "qtk_time.h"

#include <cstdint>

extern "C" void QTK_TD_calday(int32_t julianDay, int32_t *year, int32_t *month, int32_t *day) {
  int64_t l = int64_t{julianDay} + 68569;
  const int64_t n = 4 * l / 146097;  // 400-year cycles
  l = l - (146097 * n + 3) / 4;
  const int64_t i = 4000 * (l + 1) / 1461001;  // years within the cycle
  l = l - 1461 * i / 4 + 31;
  const int64_t j = 80 * l / 2447;  // month counted from March
  const int64_t d = l - 2447 * j / 80;
  const int64_t k = j / 11;  // 1 for January and February
  const int64_t mo = j + 2 - 12 * k;
  const int64_t y = 100 * (n - 49) + i + k;
  if (year != nullptr) {
    *year = static_cast<int32_t>(y);
  }
  if (month != nullptr) {
    *month = static_cast<int32_t>(mo);
  }
  if (day != nullptr) {
    *day = static_cast<int32_t>(d);
  }
}
