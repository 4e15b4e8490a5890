// pointIcs: the passes of a point run as an iCalendar file (RFC 5545), one event per pass.
//
// Given:    request  the query (search kind)
//           point    the point as searched, its radius and its passes
//           dtstamp  the file's creation instant, "YYYYMMDDTHHMMSSZ" (icsTimestamp)
// Returned: (value)  one VCALENDAR (VERSION 2.0, PRODID, CALSCALE GREGORIAN and a calendar
//           name; no METHOD, which would make it a scheduling message that needs an
//           organiser) holding one VEVENT per pass with:
//             UID       icsEventUid: orbit, search kind, point and radius searched
//                       ("79741-point-30.5_-80.5-780km@kova"): the same pass of the same
//                       query gets the same UID on every run, and no other point, kind or
//                       radius shares it, so importing a newer file updates the events
//                       instead of doubling them, and two points' calendars never collide;
//             DTSTAMP   dtstamp;
//             DTSTART   the crossing, UTC, to the second (YYYYMMDDTHHMMSSZ);
//             DURATION  PT1M: the report's resolution, so that calendars show a slot;
//             SUMMARY   "KOVA orbit N: ascending, 500 km, track to the NW" (or "within
//                       20 km" with no direction);
//             DESCRIPTION  the pass in words: range and direction, the crossing in ISO 8601
//                       and TAI seconds, local mean solar time, maximum-latitude longitude;
//             GEO       the point, longitude folded into -180 .. 180;
//             TRANSP    TRANSPARENT (a pass does not make anyone busy).
// Notes:    Every line ends with CRLF. A line longer than 75 octets is folded: CRLF and one
//           space before the 76th octet, and so on, never inside a multi-octet UTF-8
//           character, nor inside a backslash escape (icsContentLine). TEXT values escape
//           backslash, semicolon, comma and line break (icsEscaped).
// Calls:    shortestReal, icsEventUid, icsContentLine, icsEscaped.
#include "planner.h"
#include "sites.h"

#include <cmath>

namespace {

// Appends one content line, folded at 75 octets, with CRLF line ends.
void writeLine(std::string *out, const std::string &line) { *out += icsContentLine(line); }

// "2011-11-15T03:40:13Z" to the basic form "20111115T034013Z".
std::string basicUtc(const std::string &iso) {
  std::string basic;
  for (char c : iso) {
    if (c != '-' && c != ':') {
      basic += c;
    }
  }
  return basic;
}

}  // namespace

std::string pointIcs(const kova::PlanRequest &request, const kova::PlanPoint &point,
                     const std::string &dtstamp) {
  std::string text;
  std::string *const out = &text;
  const std::string where = shortestReal(point.latitude) + ", " + shortestReal(point.longitude);
  writeLine(out, "BEGIN:VCALENDAR");
  writeLine(out, "VERSION:2.0");
  writeLine(out, "PRODID:-//KOVA//overflights " KOVA_VERSION "//EN");
  writeLine(out, "CALSCALE:GREGORIAN");
  writeLine(out, "X-WR-CALNAME:" + icsEscaped("KOVA passes " + where));

  double geoLon = std::fmod(static_cast<double>(point.longitude), 360.0);
  if (geoLon > 180.0) geoLon -= 360.0;
  if (geoLon <= -180.0) geoLon += 360.0;

  for (const PassRecord &pass : point.passes) {
    const kova::Pass &r = pass.pass;
    const std::string segment = pass.ascending ? "ascending" : "descending";
    const std::string range = std::to_string(r.rangeKm) + " km";
    std::string summary = "KOVA orbit " + std::to_string(r.orbit) + ": " + segment + ", ";
    summary +=
        pass.direction.empty() ? "within " + range : range + ", track to the " + pass.direction;
    std::string description = "Orbit " + std::to_string(r.orbit) + ", " + segment + " pass";
    if (request.band) {
      description += " over the band 24 to 37 deg N within 5 deg of longitude " +
                     shortestReal(point.longitude) + ": the swath meets it within " + range +
                     " of the ground track";
    } else {
      description += " over " + where + ": the point lies within " + range +
                     " of the ground track (20 km steps)";
    }
    if (!pass.direction.empty()) {
      description += ", which passes to the " + pass.direction;
    }
    description += ".\nCrossing: " + pass.crossingUtc + " (TAI " +
                   shortestReal(pass.pass.crossingTai) + " s since 1993-01-01T00:00:00 UTC).";
    description += "\nLocal mean solar time: " + pass.lmst + ".";
    description +=
        "\nMaximum-latitude longitude of the orbit: " + shortestReal(r.lonMaxLat) + " deg.";

    const std::string start = basicUtc(pass.crossingUtc);
    writeLine(out, "BEGIN:VEVENT");
    writeLine(out, "UID:" + icsEventUid(r.orbit, request.band, point.latitude, point.longitude, "",
                                        point.radiusUsed));
    writeLine(out, "DTSTAMP:" + dtstamp);
    writeLine(out, "DTSTART:" + start);
    writeLine(out, "DURATION:PT1M");
    writeLine(out, "SUMMARY:" + icsEscaped(summary));
    writeLine(out, "DESCRIPTION:" + icsEscaped(description));
    writeLine(out, "GEO:" + shortestReal(point.latitude) + ";" + shortestReal(geoLon));
    writeLine(out, "TRANSP:TRANSPARENT");
    writeLine(out, "END:VEVENT");
  }
  writeLine(out, "END:VCALENDAR");
  return text;
}
