// kova::icsCalendarStart: the opening lines of a calendar.
//
// Given:    name    the calendar's name, as a reader's calendar program shows it
// Returned: (value) the content lines BEGIN:VCALENDAR, VERSION:2.0, PRODID (this program and
//                   its version), CALSCALE:GREGORIAN and X-WR-CALNAME (the name, escaped),
//                   each folded and ending in CRLF; no METHOD, which would make the file a
//                   scheduling message that needs an organiser
// Notes:    The same opening for a point's calendar and for a sites run's; the calendar ends
//           with icsContentLine("END:VCALENDAR").
// Calls:    icsContentLine, icsEscaped.
#include "formats.h"

namespace kova {

std::string icsCalendarStart(const std::string &name) {
  return icsContentLine("BEGIN:VCALENDAR") + icsContentLine("VERSION:2.0") +
         icsContentLine("PRODID:-//KOVA//overflights " KOVA_VERSION "//EN") +
         icsContentLine("CALSCALE:GREGORIAN") + icsContentLine("X-WR-CALNAME:" + icsEscaped(name));
}

}  // namespace kova
