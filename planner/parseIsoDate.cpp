// parseIsoDate: a calendar date in the ISO 8601 extended form YYYY-MM-DD, read strictly.
//
// Given:    text   the argument as typed
// Returned: *date  year, month 1..12, day 1..the month's length (written on success only)
//           (function) true when text is exactly four digits, '-', two digits, '-', two
//           digits and names a day of the Gregorian calendar; false otherwise.
// Notes:    Nothing is skipped or ignored: no white space, no sign, no trailing character
//           ("2011-11-15x", "2011-11-5" and "2011-02-29" are all refused), so that a typing
//           slip is an error rather than another date. The range of years the search accepts
//           is the caller's to check.
#include "planner.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value of n digits at text, all of which the caller has checked.
int digitsValue(const char *text, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

bool parseIsoDate(const char *text, CalendarDate *date) {
  // Positions of the ten characters: YYYY-MM-DD.
  static const char kShape[] = "dddd-dd-dd";
  for (int i = 0; i < 10; ++i) {
    if (text[i] == '\0') {
      return false;
    }
    if (kShape[i] == 'd' ? !isDigit(text[i]) : text[i] != kShape[i]) {
      return false;
    }
  }
  if (text[10] != '\0') {
    return false;
  }
  const int year = digitsValue(text, 4);
  const int month = digitsValue(text + 5, 2);
  const int day = digitsValue(text + 8, 2);
  static const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return false;
  }
  int monthLength = kDaysInMonth[month - 1];
  if (month == 2 && isGregorianLeapYear(year)) {
    monthLength = 29;
  }
  if (day < 1 || day > monthLength) {
    return false;
  }
  *date = CalendarDate{year, month, day};
  return true;
}
