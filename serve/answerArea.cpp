// answerArea: POST /api/area, the command line's --area run over a posted area.
//
// Given:    context  the server's settings (the Search, the limits)
//           params   the request's query parameters, in their order: start, stop, radius,
//                    cell, format (json when none: csv, json, geojson or kml), and the
//                    conditions segment, lmst, ut, sun-above, sun-below; each the command
//                    line's option of that name
//           body     the area as GeoJSON, as an --area file holds it (a Polygon, a
//                    MultiPolygon, a Feature or a FeatureCollection of them)
//           stop     the layer's flag: set when it gives up on the answer (may be null)
// Returned: 200 with one JSON document (areaDocumentJson): the passes that see any of the
//           area with area_fraction, cells_seen, first and last crossing and segment, the
//           area's figures, its curve and the conditions applied; with format csv,
//           geojson or kml the command line's pass list in that format (areaOutput: each
//           pass's shape, the union of its cells, in geojson and kml), labelled as the
//           other routes' (labelAnswer: text/csv, application/geo+json, the KML type, with
//           the download names kova-area-START-STOP.csv and .kml); the run's range warnings
//           and its conditions in words beside it (X-Kova-Warning, X-Kova-Conditions);
//           400 with the command line's message for a bad parameter, for a body that is not
//           a usable area ("--area (the request body): " and the area library's text: not
//           JSON, not GeoJSON, not a polygon, GEOS's reason and place for an invalid one,
//           an empty area) and for an area the cells or the swath do not reach; 422 above
//           --max-days, or when the grid over the area's bounding box holds more cells than
//           --max-cells; 503 past the time limit (failedAnswer); 501 in a build without the
//           area library.
// Notes:    The run is kova::runPlan on the shared Search with one thread (the server's
//           parallelism is its requests), stopped at the server's time limit or with the
//           layer's flag. The body's size is the layer's to bound (413).
// Calls:    readApiOptions, kova::parseAreaGeoJson, serverRunControl, kova::runPlan,
//           failedAnswer, labelAnswer, kova::areaDocumentJson, kova::areaOutput,
//           kova::shortestReal.
#include <algorithm>
#include <cmath>

#include "serve.h"
#if KOVA_HAVE_AREA
#include "kova_area.h"
#include "plan_area.h"
#endif

QueryAnswer answerArea(const ServeContext &context, const QueryParams &params,
                       const std::string &body, const std::atomic<bool> *stop) {
#if KOVA_HAVE_AREA
  static const RouteParams kAreaParams = {{"start", "stop", "radius", "cell", "format", "segment",
                                           "lmst", "ut", "sun-above", "sun-below"},
                                          {},
                                          {}};
  const std::vector<kova::PlanOption> extra = {{"area", std::string("(the request body)")}};
  kova::PlanRequest request;
  std::string error;
  int status = 400;
  if (!readApiOptions(params, kAreaParams, extra, context.options.maxDays, &request, &status,
                      &error)) {
    return errorAnswer(status, error);
  }
  auto area = std::make_shared<kova::Area>();
  kova::AreaError areaError;
  if (!kova::parseAreaGeoJson(body, area.get(), &areaError)) {
    return errorAnswer(400, "--area (the request body): " + areaError.text);
  }
  // The grid over the area's bounding box bounds the work before any cell is laid.
  const double cell = *request.cellDeg;
  const double rows = std::ceil((area->north - area->south) / cell - 1e-9);
  const double columns = std::ceil((area->east - area->west) / cell - 1e-9);
  const double cells = std::max(1.0, rows) * std::max(1.0, columns);
  if (cells > static_cast<double>(context.options.maxCells)) {
    return errorAnswer(422, "the area's bounding box with --cell " + kova::shortestReal(cell) +
                                " makes " + kova::shortestReal(cells) +
                                " cells; this server answers at most " +
                                std::to_string(context.options.maxCells) + " in one query");
  }
  request.area = std::move(area);
  request.threads = 1;

  const kova::RunControl control = serverRunControl(context, stop);
  const kova::PlanResult result = kova::runPlan(*context.search, request, control);
  const QueryAnswer refused = failedAnswer(context, result);
  if (refused.status != 200) return refused;

  QueryAnswer reply;
  reply.status = 200;
  const kova::PlanFormat format = kova::planFormat(request);
  labelAnswer(
      format,
      "kova-area-" + kova::isoDateText(*request.start) + "-" + kova::isoDateText(*request.stop),
      &reply);
  reply.body = format == kova::PlanFormat::kJson ? kova::areaDocumentJson(request, *result.area)
                                                 : kova::areaOutput(request, *result.area);
  reply.warnings = result.warnings;
  reply.warnings.insert(reply.warnings.end(), result.notices.begin(), result.notices.end());
  reply.conditions = result.conditions;
  return reply;
#else
  (void)context;
  (void)params;
  (void)body;
  (void)stop;
  return errorAnswer(501, "this build has no area support (GEOS and nlohmann-json)");
#endif
}
