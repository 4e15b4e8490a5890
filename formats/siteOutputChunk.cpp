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
// Calls:    appendPassCsv, appendPassJson, appendJsonQuoted, appendFiguresJson, icsPassEvent,
//           revisitFigures, siteFiguresChunk.
#include <cmath>
#include "formats.h"

namespace kova {

namespace {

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
  if (run.stats && (run.format == PlanFormat::kCsv || run.format == PlanFormat::kJson)) {
    return siteFiguresChunk(run, site, outcome.radiusUsed, kova::revisitFigures(outcome.passes),
                            first);
  }
  const std::string lat = shortestReal(site.latitude);
  const std::string lon = shortestReal(site.longitude);
  const std::string radius = std::to_string(static_cast<int>(outcome.radiusUsed));
  switch (run.format) {
    case PlanFormat::kCsv: {
      const std::string name = csvQuoted(site.name);
      std::string rows;
      rows.reserve((name.size() + 128) * outcome.passes.size());
      for (const PassRecord &pass : outcome.passes) {
        rows += name;
        rows += ',';
        appendPassCsv(&rows, pass, run.localTimes);
        rows += "\r\n";
      }
      return rows;
    }
    case PlanFormat::kJson: {
      std::string member;
      member.reserve(512 + 320 * outcome.passes.size());
      member += first ? "\n    {\"name\": " : ",\n    {\"name\": ";
      appendJsonQuoted(&member, site.name);
      member += ", \"latitude\": " + lat + ", \"longitude\": " + lon + ", \"radius_km\": " + radius;
      const RevisitFigures &figures = outcome.figures;
      member += ", \"passes\": [";
      const char *separator = "\n      ";
      for (const PassRecord &pass : outcome.passes) {
        member += separator;
        appendPassJson(&member, pass, run.localTimes);
        separator = ",\n      ";
      }
      member += outcome.passes.empty() ? "]" : "\n    ]";
      member += ", \"stats\": {";
      appendFiguresJson(&member, figures);
      member += "}}";
      return member;
    }
    case PlanFormat::kIcs: {
      const IcsPlace place{false,     site.latitude,      site.longitude,
                           site.name, outcome.radiusUsed, run.remindMinutes};
      std::string events;
      for (const PassRecord &pass : outcome.passes)
        events += icsPassEvent(place, pass, run.dtstamp);
      return events;
    }
    default:
      return "Site " + oneLine(site.name) + ": latitude " + lat + ", longitude " + lon + "\n" +
             report;
  }
}

}  // namespace kova
