// kova::icsPassEvent: one pass as an iCalendar event, the same for a point, the band and a
// site.
//
// Given:    place    where the pass was searched: the point (the band round its longitude),
//                    the site's name for a site (empty for a point), the radius searched
//           pass     the pass with its texts
//           dtstamp  the file's creation instant, "YYYYMMDDTHHMMSSZ" (icsTimestamp)
// Returned: (value)  one VEVENT, its content lines folded (icsContentLine), CRLF line ends:
//             UID       icsEventUid: orbit, search kind, point (and site's name), radius
//                       searched: the same pass of the same query gets the same UID on every
//                       run, and no other point, site, kind or radius shares it;
//             DTSTAMP   dtstamp;
//             DTSTART   the crossing, UTC, to the second (YYYYMMDDTHHMMSSZ);
//             DURATION  PT1M: the report's resolution, so that calendars show a slot;
//             SUMMARY   "KOVA orbit N: ascending, 500 km, track to the NW" ("KOVA orbit N
//                       over SITE: ..." for a site; "within 20 km" with no direction);
//             DESCRIPTION  the pass in words: the range (and direction) from the point, the
//                       site or the band, the crossing in ISO 8601 and TAI seconds, local
//                       mean solar time, maximum-latitude longitude;
//             LOCATION  the site's name, or the point's coordinates (icsLocationLines);
//             GEO       the point in plain decimals, longitude folded into -180 .. 180;
//             TRANSP    TRANSPARENT (a pass does not make anyone busy);
//             VALARM    with place.remindMinutes >= 0 (--remind): a display alarm that
//                       many minutes ahead of the crossing, described by the summary
//                       (icsAlarmLines).
// Notes:    TEXT values escape backslash, semicolon, comma and line break (icsEscaped).
// Calls:    icsEventUid, icsContentLine, icsEscaped, icsLocationLines, icsAlarmLines,
//           shortestReal.
#include "formats.h"

namespace kova {

namespace {

// "2011-11-15T03:40:13Z" to the basic form "20111115T034013Z".
std::string basicUtc(const std::string &iso) {
  std::string basic;
  for (char c : iso) {
    if (c != '-' && c != ':') basic += c;
  }
  return basic;
}

}  // namespace

std::string icsPassEvent(const IcsPlace &place, const PassRecord &pass,
                         const std::string &dtstamp) {
  const kova::Pass &r = pass.pass;
  const bool site = !place.siteName.empty();
  const std::string where = shortestReal(place.latitude) + ", " + shortestReal(place.longitude);

  const std::string segment = pass.ascending ? "ascending" : "descending";
  const std::string range = std::to_string(r.rangeKm) + " km";
  std::string summary = "KOVA orbit " + std::to_string(r.orbit) +
                        (site ? " over " + place.siteName : std::string()) + ": " + segment + ", ";
  summary +=
      pass.direction.empty() ? "within " + range : range + ", track to the " + pass.direction;
  std::string description = "Orbit " + std::to_string(r.orbit) + ", " + segment + " pass";
  if (site) {
    description += " over " + place.siteName + " (" + where + "): the site lies within " + range +
                   " of the ground track (20 km steps)";
  } else if (place.band) {
    description += " over the band 24 to 37 deg N within 5 deg of longitude " +
                   shortestReal(place.longitude) + ": the swath meets it within " + range +
                   " of the ground track";
  } else {
    description += " over " + where + ": the point lies within " + range +
                   " of the ground track (20 km steps)";
  }
  if (!pass.direction.empty()) description += ", which passes to the " + pass.direction;
  description += ".\nCrossing: " + pass.crossingUtc + " (TAI " + shortestReal(r.crossingTai) +
                 " s since 1993-01-01T00:00:00 UTC).";
  description += "\nLocal mean solar time: " + pass.lmst + ".";
  description +=
      "\nMaximum-latitude longitude of the orbit: " + shortestReal(r.lonMaxLat) + " deg.";

  std::string event = icsContentLine("BEGIN:VEVENT");
  event += icsContentLine("UID:" + icsEventUid(r.orbit, place.band, place.latitude, place.longitude,
                                               place.siteName, place.radiusKm));
  event += icsContentLine("DTSTAMP:" + dtstamp);
  event += icsContentLine("DTSTART:" + basicUtc(pass.crossingUtc));
  event += icsContentLine("DURATION:PT1M");
  event += icsContentLine("SUMMARY:" + icsEscaped(summary));
  event += icsContentLine("DESCRIPTION:" + icsEscaped(description));
  for (const std::string &line :
       icsLocationLines(place.siteName, place.latitude, place.longitude)) {
    event += icsContentLine(line);
  }
  event += icsContentLine("TRANSP:TRANSPARENT");
  if (place.remindMinutes >= 0) {
    for (const std::string &line : icsAlarmLines(place.remindMinutes, summary)) {
      event += icsContentLine(line);
    }
  }
  event += icsContentLine("END:VEVENT");
  return event;
}

}  // namespace kova
