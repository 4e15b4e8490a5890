// QTK_TD_ASCIItime_AtoB: rewrite the calendar date of form A UTC text as an ordinal date.
//
// Given:    timeA      NUL-terminated form A text (YYYY-MM-DD...), read only, never modified
// Returned: timeB      the same text with YYYY-MM-DD replaced by YYYY-DDD; written only
//                      under TIME_OK. Its length is that of timeA less 2, so the caller
//                      provides strlen(timeA) - 1 bytes (26 for the full 27-character form
//                      A text).
//           (function) TIME_OK          timeB holds the form B text
//                      TIME_BAD_FORMAT  timeA is malformed, or is valid form B text
//                      TIME_BAD_VALUE   timeA is well-formed but a field is out of range
// Notes:    Only the date changes: the input's characters from position 10 (the "T", or
//           the "Z", or the end) to its terminator are copied unchanged, including any
//           beyond the 27 that the check examines. Exactly strlen(timeA) - 1 bytes of timeB
//           are written and nothing of timeA is read beyond its terminator. The date is
//           written before the tail is moved, so the rewrite also works in place.
// Calls:    QTK_TD_timeCheck.
#include "qtk_time.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "qtk_td_calendar.h"

extern "C" int QTK_TD_ASCIItime_AtoB(const char *timeA, char *timeB) {
  // 1. Only valid form A text is rewritten.
  const int status = QTK_TD_timeCheck(timeA);
  if (status == TIME_IS_FORMAT_B) {
    return TIME_BAD_FORMAT;  // already form B
  }
  if (status != TIME_OK) {
    return status;  // TIME_BAD_FORMAT or TIME_BAD_VALUE
  }
  if (timeB == nullptr) {
    return TIME_BAD_FORMAT;
  }

  // 2. Year, month, day of month; the check guarantees digits and valid values.
  const int32_t year =
      (timeA[0] - '0') * 1000 + (timeA[1] - '0') * 100 + (timeA[2] - '0') * 10 + (timeA[3] - '0');
  const int32_t month = (timeA[5] - '0') * 10 + (timeA[6] - '0');
  const int32_t dayOfMonth = (timeA[8] - '0') * 10 + (timeA[9] - '0');

  // 3. Day of the year: February adds 31; from March on the month-end table and the leap
  // day count.
  int32_t dayOfYear = dayOfMonth;
  if (month == 2) {
    dayOfYear = dayOfMonth + 31;
  } else if (month > 2) {
    const int32_t leap = qtk_td::isLeapYear(year) ? 1 : 0;
    dayOfYear = qtk_td::kMonthEndDay[month - 2] + leap + dayOfMonth;
  }

  // 4. "YYYY-DDD" and the unchanged tail from position 10 (terminator included).
  char date[9];
  std::snprintf(date, sizeof date, "%04u-%03u", static_cast<unsigned>(year),
                static_cast<unsigned>(dayOfYear));
  const std::size_t tailLength = std::strlen(timeA + 10) + 1;
  std::memcpy(timeB, date, 8);
  std::memmove(timeB + 8, timeA + 10, tailLength);
  return TIME_OK;
}
