// siteFiguresChunk: what a sites run with --stats writes for one site.
//
// Given:    run         the run's format (csv or json)
//           site        the site: name, point
//           radiusUsed  the radius searched for it, 20 * n km
//           figures     its revisit figures
//           first       whether this is the first site this part writes (json separators)
// Returned: (value)     csv: site (its name, quoted as RFC 4180 needs), latitude, longitude,
//                       radius_km and the figures, CRLF; json: {"name", "latitude",
//                       "longitude", "radius_km", <figures>} on its own line, after the first
//                       with a comma before it
// Notes:    The latitude and longitude are the single-precision values searched, in their
//           shortest exact form.
// Calls:    csvQuoted, appendFiguresCsv, appendJsonQuoted, appendFiguresJson, shortestReal.
#include "formats.h"

namespace kova {

std::string siteFiguresChunk(const SitesRun &run, const Site &site, float radiusUsed,
                             const RevisitFigures &figures, bool first) {
  const std::string lat = shortestReal(site.latitude);
  const std::string lon = shortestReal(site.longitude);
  const std::string radius = std::to_string(static_cast<int>(radiusUsed));
  std::string chunk;
  chunk.reserve(site.name.size() + 448);
  if (run.format == PlanFormat::kJson) {
    chunk += first ? "\n    {\"name\": " : ",\n    {\"name\": ";
    appendJsonQuoted(&chunk, site.name);
    chunk += ", \"latitude\": " + lat + ", \"longitude\": " + lon + ", \"radius_km\": " + radius;
    chunk += ", ";
    appendFiguresJson(&chunk, figures);
    chunk += '}';
    return chunk;
  }
  chunk += csvQuoted(site.name);
  chunk += ',' + lat + ',' + lon + ',' + radius + ',';
  appendFiguresCsv(&chunk, figures);
  chunk += "\r\n";
  return chunk;
}

}  // namespace kova
