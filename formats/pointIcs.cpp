// pointIcs: the passes of a point run as an iCalendar file (RFC 5545), one event per pass.
//
// Given:    request  the query (search kind)
//           point    the point as searched, its radius and its passes
//           dtstamp  the file's creation instant, "YYYYMMDDTHHMMSSZ" (icsTimestamp)
// Returned: (value)  one VCALENDAR (VERSION 2.0, PRODID, CALSCALE GREGORIAN and the calendar's
//                    name "KOVA passes LAT, LON"; icsCalendarStart) holding one VEVENT per
//                    pass (icsPassEvent: UID, DTSTAMP, DTSTART, DURATION PT1M, SUMMARY,
//                    DESCRIPTION, GEO, TRANSP)
// Notes:    Every line ends with CRLF and is folded at 75 octets (icsContentLine); the
//           events are those of a sites run's, for the point (icsPassEvent).
// Calls:    icsCalendarStart, icsPassEvent, icsContentLine, shortestReal.
#include "formats.h"

namespace kova {

std::string pointIcs(const PlanRequest &request, const PlanPoint &point,
                     const std::string &dtstamp) {
  std::string text = icsCalendarStart("KOVA passes " + shortestReal(point.latitude) + ", " +
                                      shortestReal(point.longitude));
  const IcsPlace place{request.band, point.latitude,   point.longitude,
                       "",           point.radiusUsed, request.remindMinutes.value_or(-1)};
  for (const PassRecord &pass : point.passes) text += icsPassEvent(place, pass, dtstamp);
  return text + icsContentLine("END:VCALENDAR");
}

}  // namespace kova
