// QTK_TD_timeCheck: is a string well-formed CCSDS ASCII time code text, and which form?
//
// Given:    timeString  NUL-terminated text, read only. Form A is the calendar date
//                       YYYY-MM-DDThh:mm:ss.fffZ, form B the ordinal date
//                       YYYY-DDDThh:mm:ss.fffZ; the string may stop after the date, the
//                       hour, the minute, the whole seconds or any fraction digit, and the
//                       closing "Z" is optional.
// Returned: (function)  TIME_OK           well-formed form A, every value in range
//                       TIME_IS_FORMAT_B  well-formed form B, every value in range
//                       TIME_BAD_FORMAT   a length or a character breaks the grammar
//                       TIME_BAD_VALUE    well-formed, but a field is out of range
// Notes:    Only the first 27 characters are examined (room for 7 fraction digits in form
//           A, 9 in form B); nothing at or beyond the terminator, nor beyond those 27, is
//           read. The first capital "Z" in that window ends the text. Character 7 of the
//           window decides the form: "-" is form A, anything else form B. Format faults are
//           always reported before value faults. Second 60 (a leap second) is accepted at
//           23:59 only; whether that day really ended with a leap second is for the
//           leap-second table to say. The seconds bound 60.99999999 is compared exactly on
//           the decimal digits, so the result does not depend on the C locale.
// Calls:    nothing.
#include "qtk_time.h"

#include <cstddef>
#include <cstdint>

#include "qtk_td_calendar.h"

namespace {

// The examined window: at most this many characters of the input.
constexpr std::size_t kWindow = 27;

// What each position of the window must hold: 'd' a decimal digit, anything else that
// very character. Form B is form A with "MM-DD" replaced by "DDD", so from the "T" on its
// positions are those of form A less 2, and it has room for two more fraction digits.
constexpr char kTemplateA[kWindow + 1] = "dddd-dd-ddTdd:dd:dd.ddddddd";
constexpr char kTemplateB[kWindow + 1] = "dddd-dddTdd:dd:dd.ddddddddd";

// Lengths in form A terms at which a string may end: after the date (10), the hour (13),
// the minute (16), the whole seconds (19), or after one or more fraction digits (21..).
bool isAcceptedLengthA(std::size_t len) {
  return len == 10 || len == 13 || len == 16 || len == 19 || (len >= 21 && len <= 27);
}

// The same for form B, in its own positions: 8, 11, 14, 17, and 19 up to the window's end.
bool isAcceptedLengthB(std::size_t len) {
  return len == 8 || len == 11 || len == 14 || len == 17 || (len >= 19 && len <= 27);
}

int32_t digitsValue(const char *text, std::size_t first, std::size_t count) {
  int32_t value = 0;
  for (std::size_t k = 0; k < count; ++k) {
    value = value * 10 + (text[first + k] - '0');
  }
  return value;
}

int32_t monthLength(int32_t year, int32_t month) {
  static constexpr int32_t kCommonLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && qtk_td::isLeapYear(year)) {
    return 29;
  }
  return kCommonLength[month - 1];
}

}  // namespace

extern "C" int QTK_TD_timeCheck(const char *timeString) {
  if (timeString == nullptr) {
    return TIME_BAD_FORMAT;
  }

  // 1. Private copy of at most the window, stopping at the input's terminator.
  char copy[kWindow + 1] = {};
  std::size_t len = 0;
  while (len < kWindow && timeString[len] != '\0') {
    copy[len] = timeString[len];
    ++len;
  }
  copy[len] = '\0';

  // 2. The first "Z" ends the text.
  for (std::size_t k = 0; k < len; ++k) {
    if (copy[k] == 'Z') {
      copy[k] = '\0';
      len = k;
      break;
    }
  }

  // 3. The form: character 7 (possibly the terminator) decides.
  const bool formA = copy[7] == '-';
  const std::size_t shift = formA ? 0 : 2;  // form B positions from "T" on are A's less 2

  // 4. The length rule.
  if (formA ? !isAcceptedLengthA(len) : !isAcceptedLengthB(len)) {
    return TIME_BAD_FORMAT;
  }

  // 5. Every position holds what its form prescribes.
  const char *pattern = formA ? kTemplateA : kTemplateB;
  for (std::size_t k = 0; k < len; ++k) {
    const char c = copy[k];
    if (pattern[k] == 'd' ? (c < '0' || c > '9') : c != pattern[k]) {
      return TIME_BAD_FORMAT;
    }
  }

  // 6. The fields by position; hour, minute and second absent from a shortened text are 0.
  const int32_t year = digitsValue(copy, 0, 4);
  int32_t month = 0;
  int32_t dayOfMonth = 0;
  int32_t dayOfYear = 0;
  if (formA) {
    month = digitsValue(copy, 5, 2);
    dayOfMonth = digitsValue(copy, 8, 2);
  } else {
    dayOfYear = digitsValue(copy, 5, 3);
  }
  const std::size_t hourPos = 11 - shift;
  const std::size_t minutePos = 14 - shift;
  const std::size_t secondPos = 17 - shift;
  const std::size_t fractionPos = 20 - shift;
  const int32_t hour = len > hourPos ? digitsValue(copy, hourPos, 2) : 0;
  const int32_t minute = len > minutePos ? digitsValue(copy, minutePos, 2) : 0;
  const int32_t wholeSecond = len > secondPos ? digitsValue(copy, secondPos, 2) : 0;

  // The second is a decimal number: whole seconds, then every examined fraction digit.
  // It exceeds 60.99999999 when the whole part is above 60, or is 60 with fraction digits
  // beyond the eighth that make it larger than .99999999 (at most nine digits fit in the
  // window, so only the ninth can tip it over).
  bool secondAboveBound = wholeSecond > 60;
  if (wholeSecond == 60 && len > fractionPos) {
    static constexpr char kBoundFraction[] = "99999999";
    bool equalSoFar = true;
    for (std::size_t k = fractionPos; k < len && equalSoFar; ++k) {
      const std::size_t digitIndex = k - fractionPos;
      if (digitIndex >= 8) {
        secondAboveBound = copy[k] != '0';
        equalSoFar = !secondAboveBound;
      } else if (copy[k] != kBoundFraction[digitIndex]) {
        equalSoFar = false;  // below the bound: the only larger digit would be above 9
      }
    }
  }

  // 7. The values, first failure reported.
  if (formA && (month < 1 || month > 12)) {
    return TIME_BAD_VALUE;
  }
  if (hour > 23) {
    return TIME_BAD_VALUE;
  }
  if (minute > 59) {
    return TIME_BAD_VALUE;
  }
  if (secondAboveBound) {
    return TIME_BAD_VALUE;
  }
  if (wholeSecond >= 60 && !(hour == 23 && minute == 59)) {
    return TIME_BAD_VALUE;  // a leap second ends a day, nowhere else
  }
  if (formA) {
    if (dayOfMonth < 1 || dayOfMonth > monthLength(year, month)) {
      return TIME_BAD_VALUE;
    }
  } else {
    const int32_t yearLength = qtk_td::isLeapYear(year) ? 366 : 365;
    if (dayOfYear < 1 || dayOfYear > yearLength) {
      return TIME_BAD_VALUE;
    }
  }

  // 8. The form.
  return formA ? TIME_OK : TIME_IS_FORMAT_B;
}
