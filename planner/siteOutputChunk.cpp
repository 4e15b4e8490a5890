// siteOutputChunk: what a sites run writes for one site.
//
// Given:    run      the run's format and --stats
//           site     the site: name, point
//           outcome  its search: the radius searched, its passes, and for text its report
//           first    whether this is the first site this part writes (json separators)
// Returned: (value)  csv: one row per pass, the site's name (quoted as RFC 4180 needs) then
//                    the single-point columns; with --stats one row: site, latitude,
//                    longitude, radius_km (as searched), the figures; CRLF line ends.
//                    With --tz (run.zone) each pass's row ends with local_time, the
//                    crossing in the zone's civil time with its offset (localTimeText).
//                    json: the site's member of "sites" on its own lines, {"name",
//                    "latitude", "longitude", "radius_km", "passes": [...], "stats": {...}}
//                    (with --stats, siteFiguresChunk); after the first, a comma before it.
//                    ics: one event per pass; UID as icsEventUid makes it for a named site
//                    (orbit, site name, point, search kind, radius searched), so that the
//                    same pass over two sites gets two events and an event keeps its UID
//                    from run to run; SUMMARY "KOVA orbit N over
//                    <site>: ...", DTSTART the crossing to the second, DURATION PT1M, GEO
//                    the site (longitude folded into -180 .. 180).
//                    text: a heading line "Site <name>: latitude <lat>, longitude <lon>"
//                    (control characters of the name as spaces, so that it stays one line),
//                    then the finder's output for the site as the outcome holds it.
// Notes:    The latitude and longitude written are the single-precision values searched,
//           in their shortest exact form.
// Calls:    passCsvFields, passJsonObject, localTimeText, icsEventUid, icsContentLine,
//           revisitFigures, figuresJsonMembers.
#include <cmath>

#include "sites.h"

namespace {

std::string basicUtc(const std::string &iso) {
  std::string basic;
  for (char c : iso) {
    if (c != '-' && c != ':') basic += c;
  }
  return basic;
}

std::string icsEvents(const SitesRun &run, const Site &site, const PlanPoint &outcome) {
  const std::string where = shortestReal(site.latitude) + ", " + shortestReal(site.longitude);
  double geoLon = std::fmod(static_cast<double>(site.longitude), 360.0);
  if (geoLon > 180.0) geoLon -= 360.0;
  if (geoLon <= -180.0) geoLon += 360.0;
  std::string out;
  for (const PassRecord &pass : outcome.passes) {
    const kova::Pass &p = pass.pass;
    const std::string segment = p.segment == kova::Segment::kAscending ? "ascending" : "descending";
    const std::string direction = std::string(kova::directionName(p.direction));
    const std::string range = std::to_string(p.rangeKm) + " km";
    std::string summary =
        "KOVA orbit " + std::to_string(p.orbit) + " over " + site.name + ": " + segment + ", ";
    summary += direction.empty() ? "within " + range : range + ", track to the " + direction;
    std::string description = "Orbit " + std::to_string(p.orbit) + ", " + segment + " pass over " +
                              site.name + " (" + where + "): the site lies within " + range +
                              " of the ground track (20 km steps)";
    if (!direction.empty()) description += ", which passes to the " + direction;
    description += ".\nCrossing: " + pass.crossingUtc + " (TAI " + shortestReal(p.crossingTai) +
                   " s since 1993-01-01T00:00:00 UTC).";
    description += "\nLocal mean solar time: " + pass.lmst + ".";
    description +=
        "\nMaximum-latitude longitude of the orbit: " + shortestReal(p.lonMaxLat) + " deg.";
    const std::string start = basicUtc(pass.crossingUtc);
    out += icsContentLine("BEGIN:VEVENT");
    out += icsContentLine("UID:" + icsEventUid(p.orbit, false, site.latitude, site.longitude,
                                               site.name, outcome.radiusUsed));
    out += icsContentLine("DTSTAMP:" + run.dtstamp);
    out += icsContentLine("DTSTART:" + start);
    out += icsContentLine("DURATION:PT1M");
    out += icsContentLine("SUMMARY:" + icsEscaped(summary));
    out += icsContentLine("DESCRIPTION:" + icsEscaped(description));
    out += icsContentLine("GEO:" + shortestReal(site.latitude) + ";" + shortestReal(geoLon));
    out += icsContentLine("TRANSP:TRANSPARENT");
    out += icsContentLine("END:VEVENT");
  }
  return out;
}

std::string oneLine(const std::string &text) {
  std::string line = text;
  for (char &c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

}  // namespace

std::string siteOutputChunk(const SitesRun &run, const Site &site, const PlanPoint &outcome,
                            const std::string &report, bool first) {
  if (run.stats && (run.format == OutputFormat::kCsv || run.format == OutputFormat::kJson)) {
    return siteFiguresChunk(run, site, outcome.radiusUsed, kova::revisitFigures(outcome.passes),
                            first);
  }
  const std::string lat = shortestReal(site.latitude);
  const std::string lon = shortestReal(site.longitude);
  const std::string radius = std::to_string(static_cast<int>(outcome.radiusUsed));
  switch (run.format) {
    case OutputFormat::kCsv: {
      const std::string name = csvQuoted(site.name);
      std::string rows;
      for (const PassRecord &pass : outcome.passes) {
        rows += name + "," + passCsvFields(pass);
        if (run.localTimes) rows += "," + pass.localTime;
        rows += "\r\n";
      }
      return rows;
    }
    case OutputFormat::kJson: {
      std::string member = std::string(first ? "" : ",") +
                           "\n    {\"name\": " + jsonQuoted(site.name) + ", \"latitude\": " + lat +
                           ", \"longitude\": " + lon + ", \"radius_km\": " + radius;
      const RevisitFigures &figures = outcome.figures;
      member += ", \"passes\": [";
      const char *separator = "\n      ";
      for (const PassRecord &pass : outcome.passes) {
        std::string object = passJsonObject(pass);
        if (run.localTimes) {
          object.pop_back();  // the closing brace: local_time is the last member
          object += ", \"local_time\": " + jsonQuoted(pass.localTime) + "}";
        }
        member += separator + object;
        separator = ",\n      ";
      }
      member += outcome.passes.empty() ? "]" : "\n    ]";
      return member + ", \"stats\": {" + figuresJsonMembers(figures) + "}}";
    }
    case OutputFormat::kIcs:
      return icsEvents(run, site, outcome);
    default:
      return "Site " + oneLine(site.name) + ": latitude " + lat + ", longitude " + lon + "\n" +
             report;
  }
}
