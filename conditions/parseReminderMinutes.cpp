// parseReminderMinutes: how long before a pass its calendar event reminds, read strictly.
//
// Given:    text      the value as typed ("15", "0", "1440")
// Returned: *minutes  the number (written on success only)
//           *problem  on failure: code kBadReminder and "'TEXT' is not a whole number of
//                     minutes" or "TEXT is outside 0 .. 10080 (minutes before the pass, at
//                     most a week)"
//           (function) true for a whole number within 0 .. kMaxReminderMinutes
// Notes:    1. Digits only, with an optional sign so that a negative value is told it is
//              outside the range rather than malformed; no fraction, no unit, no blank.
//           2. 0 reminds at the pass itself. More than a week ahead is refused as absurd:
//              predictions are not firm that far out, and a typing slip (150000) should not
//              make a calendar that rings months early. Any number of digits is read without
//              overflow (the value is capped as it is read).
// Calls:    nothing.
#include "kova_conditions.h"
#include "quoted_value.h"

namespace kova {

bool parseReminderMinutes(const std::string &text, int *minutes, ConditionProblem *problem) {
  std::size_t k = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++k;
  long long value = 0;
  const std::size_t firstDigit = k;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    if (value <= kMaxReminderMinutes) value = value * 10 + (text[k] - '0');
  }
  if (k == firstDigit || k != text.size()) {
    problem->code = ConditionError::kBadReminder;
    problem->message = conditions_detail::quotedValue(text) + " is not a whole number of minutes";
    return false;
  }
  if ((negative && value != 0) || value > kMaxReminderMinutes) {
    problem->code = ConditionError::kBadReminder;
    problem->message = conditions_detail::shownValue(text) + " is outside 0 .. " +
                       std::to_string(kMaxReminderMinutes) +
                       " (minutes before the pass, at most a week)";
    return false;
  }
  *minutes = static_cast<int>(value);
  return true;
}

}  // namespace kova
