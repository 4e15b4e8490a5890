// parseTimeWindow: a window of the clock typed as HH:MM-HH:MM, read strictly.
//
// Given:    text      the value as typed ("18:00-06:00")
// Returned: *window   startMinute = HH * 60 + MM of the first time, endMinute that of the
//                     second (written on success only)
//           *problem  on failure: code kBadWindow and the message "'TEXT' is not a window
//                     HH:MM-HH:MM (hours 00..23, minutes 00..59, start and end different)"
//           (function) true when the text is two times of two-digit hours and minutes joined
//                     by '-', with nothing before, between or after, and the two differ
// Notes:    1. The window holds its start and not its end (timeWindowHolds); an end before
//              the start reaches across midnight: 22:00-02:00 is four hours. 00:00 as the
//              end is midnight at the end of the day (18:00-00:00 is the evening).
//           2. "6-18", "06:00-6:00", "24:00-01:00", "25:00-03:00", " 06:00-18:00" are
//              refused, not read as something near; a window of no time (06:00-06:00) is
//              refused rather than taken as the whole day, which is no condition at all.
// Calls:    nothing.
#include "kova_conditions.h"
#include "quoted_value.h"

namespace kova {

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The minute of the day of "HH:MM" at text[at]; false unless it is one.
bool clockMinute(const std::string &text, std::size_t at, int *minute) {
  if (!isDigit(text[at]) || !isDigit(text[at + 1]) || text[at + 2] != ':' ||
      !isDigit(text[at + 3]) || !isDigit(text[at + 4])) {
    return false;
  }
  const int hours = (text[at] - '0') * 10 + (text[at + 1] - '0');
  const int minutes = (text[at + 3] - '0') * 10 + (text[at + 4] - '0');
  if (hours > kLastHour || minutes > kLastMinute) return false;
  *minute = hours * kMinutesPerHour + minutes;
  return true;
}

}  // namespace

bool parseTimeWindow(const std::string &text, TimeWindow *window, ConditionProblem *problem) {
  constexpr std::size_t kLength = 11;  // HH:MM-HH:MM
  int start = 0;
  int end = 0;
  if (text.size() == kLength && text[5] == '-' && clockMinute(text, 0, &start) &&
      clockMinute(text, 6, &end) && start != end) {
    window->startMinute = start;
    window->endMinute = end;
    return true;
  }
  problem->code = ConditionError::kBadWindow;
  problem->message = conditions_detail::quotedValue(text) +
                     " is not a window HH:MM-HH:MM (hours 00..23, minutes 00..59, start and "
                     "end different)";
  return false;
}

}  // namespace kova
