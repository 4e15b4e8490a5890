// QTK_TD_ASCIItime_BtoA: rewrite the ordinal date of form B UTC text as a calendar date.
//
// Given:    timeB      NUL-terminated form B text (YYYY-DDD...), read only, never modified
// Returned: timeA      the same text with YYYY-DDD replaced by YYYY-MM-DD; written only
//                      under TIME_OK. Its length is that of timeB plus 2, so the caller
//                      provides strlen(timeB) + 3 bytes (28 for the full 25-character form
//                      B text).
//           (function) TIME_OK          timeA holds the form A text
//                      TIME_BAD_FORMAT  timeB is malformed, or is valid form A text
//                      TIME_BAD_VALUE   timeB is well-formed but a field is out of range
// Notes:    Only the date changes: the input's characters from position 8 (the "T", or the
//           "Z", or the end) to its terminator are copied unchanged, including any beyond
//           the 27 that the check examines. Exactly strlen(timeB) + 3 bytes of timeA are
//           written and nothing of timeB is read beyond its terminator. The tail is moved
//           before the date is written, so the rewrite also works in place.
// Calls:    QTK_TD_timeCheck.
#include "qtk_time.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "qtk_td_calendar.h"

extern "C" int QTK_TD_ASCIItime_BtoA(const char *timeB, char *timeA) {
  // 1. Only valid form B text is rewritten.
  const int status = QTK_TD_timeCheck(timeB);
  if (status == TIME_OK) {
    return TIME_BAD_FORMAT;  // already form A
  }
  if (status != TIME_IS_FORMAT_B) {
    return status;  // TIME_BAD_FORMAT or TIME_BAD_VALUE
  }
  if (timeA == nullptr) {
    return TIME_BAD_FORMAT;
  }

  // 2. Year and day of year; the check guarantees digits in positions 0-3 and 5-7.
  const int32_t year =
      (timeB[0] - '0') * 1000 + (timeB[1] - '0') * 100 + (timeB[2] - '0') * 10 + (timeB[3] - '0');
  const int32_t dayOfYear = (timeB[5] - '0') * 100 + (timeB[6] - '0') * 10 + (timeB[7] - '0');

  // 3.-4. Month and day of month. The check bounds dayOfYear by 365 or 366, so the search
  // ends by December at the latest.
  int32_t month = 1;
  int32_t dayOfMonth = dayOfYear;
  if (dayOfYear > 31) {
    const int32_t leap = qtk_td::isLeapYear(year) ? 1 : 0;
    month = 2;
    while (month < 12 && qtk_td::kMonthEndDay[month - 1] + leap < dayOfYear) {
      ++month;
    }
    if (month == 2) {
      dayOfMonth = dayOfYear - 31;
    } else {
      dayOfMonth = dayOfYear - qtk_td::kMonthEndDay[month - 2] - leap;
    }
  }

  // 5. "YYYY-MM-DD" and the unchanged tail from position 8 (terminator included).
  char date[11];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", static_cast<unsigned>(year),
                static_cast<unsigned>(month), static_cast<unsigned>(dayOfMonth));
  const std::size_t tailLength = std::strlen(timeB + 8) + 1;
  std::memmove(timeA + 10, timeB + 8, tailLength);
  std::memcpy(timeA, date, 10);
  return TIME_OK;
}
