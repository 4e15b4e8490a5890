// icsAlarmLines: the content lines of a reminder ahead of a calendar event (RFC 5545,
// 3.6.6).
//
// Given:    minutesBefore  how long before the event's start the reminder shows, minutes,
//                          0 .. kMaxReminderMinutes (parseReminderMinutes)
//           description    the reminder's text (the event's summary, say), plain UTF-8
// Returned: (function)     the component's lines in order, each without a line end and
//                          unfolded:
//                            BEGIN:VALARM
//                            ACTION:DISPLAY
//                            TRIGGER:-PT<minutesBefore>M
//                            DESCRIPTION:<description as TEXT>
//                            END:VALARM
// Notes:    1. The caller writes them inside the VEVENT, after its own properties, each
//              folded at 75 octets with CRLF line ends as the calendar's other lines are
//              (the planner's icsContentLine).
//           2. A display alarm must have a description; an empty one is given as the
//              event's purpose, "KOVA pass". The trigger is relative to the event's start
//              (DTSTART, the crossing), which is the default of TRIGGER. A value outside
//              0 .. kMaxReminderMinutes is clamped into it, since a reader never gives one.
// Calls:    icsTextValue.
#include <algorithm>

#include "kova_conditions.h"

namespace kova {

std::vector<std::string> icsAlarmLines(int minutesBefore, const std::string &description) {
  const int minutes = std::clamp(minutesBefore, 0, kMaxReminderMinutes);
  return {"BEGIN:VALARM", "ACTION:DISPLAY", "TRIGGER:-PT" + std::to_string(minutes) + "M",
          "DESCRIPTION:" + icsTextValue(description.empty() ? "KOVA pass" : description),
          "END:VALARM"};
}

}  // namespace kova
