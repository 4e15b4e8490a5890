// healthBody: the answer of GET /api/health.
//
// Given:    context  the server's settings: its limits, the Search (the swath model), the page
// Returned: one JSON object and a line break: {"status": "ok", "version", "page" (whether
//           the page is built), "model" (the swath model's parameters: inclination,
//           km_per_deg, flattening, period, precession, earth_rate, for the page's tracks),
//           "limits": {"max_days", "max_sites", "max_cells", "time_limit_s", "max_body_kib"
//           (the server's options), "radius_km", "latitude", "longitude" (each {"min",
//           "max"}: the ranges the command line's parser takes), "first_date" (the first
//           day a query may name) and "mission_start" (the day the mission began)}}
// Notes:    The ranges are the parser's (parseOverflightsArgs); the server's tests check
//           that the parser takes each end and refuses just beyond it, so that the page can
//           read them from here instead of keeping copies of its own.
// Calls:    shortestReal.
#include "serve.h"

std::string healthBody(const ServeContext &context) {
  const ServeOptions &o = context.options;
  const SwathModel &m = context.search->model();
  return std::string("{\"status\": \"ok\", \"version\": \"") + KOVA_VERSION +
         "\", \"page\": " + (context.wwwRoot.empty() ? "false" : "true") +
         ", \"model\": {\"inclination\": " + shortestReal(m.inclination) +
         ", \"km_per_deg\": " + shortestReal(m.kmPerDeg) +
         ", \"flattening\": " + shortestReal(m.flattening) +
         ", \"period\": " + shortestReal(m.period) +
         ", \"precession\": " + shortestReal(m.precession) +
         ", \"earth_rate\": " + shortestReal(m.earthRate) + "}" +
         ", \"limits\": {\"max_days\": " + std::to_string(o.maxDays) +
         ", \"max_sites\": " + std::to_string(o.maxSites) +
         ", \"max_cells\": " + std::to_string(o.maxCells) +
         ", \"time_limit_s\": " + std::to_string(o.timeLimit) +
         ", \"max_body_kib\": " + std::to_string(o.maxBodyKb) +
         ", \"radius_km\": {\"min\": 0, \"max\": 800}" +
         ", \"latitude\": {\"min\": -90, \"max\": 90}" +
         ", \"longitude\": {\"min\": -360, \"max\": 360}" +
         ", \"first_date\": \"1997-01-01\", \"mission_start\": \"1997-12-07\"}}\n";
}
