// kova::parseIsoDate: a calendar date in the ISO 8601 extended form YYYY-MM-DD, read strictly.
//
// Given:    text   the value as typed
// Returned: (function) the date, or nullopt unless text is exactly four digits, '-', two
//           digits, '-', two digits and names a day of the Gregorian calendar
// Notes:    Nothing is skipped or ignored: no white space, no sign, no trailing character
//           ("2011-11-15x", "2011-11-5" and "2011-02-29" are all refused), so that a typing
//           slip is an error rather than another date. Whether the day exists is the date
//           library's judgement (year_month_day::ok). The range of years the search accepts
//           is the validator's to check.
// Calls:    date::year_month_day.
#include "plan.h"

namespace kova {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value of n digits at text, all of which the caller has checked.
int digitsValue(const char *text, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

std::optional<date::year_month_day> parseIsoDate(const std::string &text) {
  // Positions of the ten characters: YYYY-MM-DD.
  static const char kShape[] = "dddd-dd-dd";
  if (text.size() != 10) return std::nullopt;
  for (int i = 0; i < 10; ++i) {
    if (kShape[i] == 'd' ? !isDigit(text[i]) : text[i] != kShape[i]) return std::nullopt;
  }
  const char *digits = text.c_str();
  const date::year_month_day day{date::year{digitsValue(digits, 4)},
                                 date::month{static_cast<unsigned>(digitsValue(digits + 5, 2))},
                                 date::day{static_cast<unsigned>(digitsValue(digits + 8, 2))}};
  if (!day.ok()) return std::nullopt;
  return day;
}

}  // namespace kova
