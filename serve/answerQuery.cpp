// answerQuery: one query of the API, read and answered as the command line would.
//
// Given:    context  the server's settings (the Search, the maps' land, the limits)
//           route    kPasses (GET /api/passes) or kMap (GET /api/map.svg)
//           params   the request's query parameters, in their order
// Returned: the answer: 200 with the bytes overflights writes for the same query (the
//           --format output, json when no format is asked for, with text the search's
//           messages first as on standard output; for kMap the --map SVG), their
//           Content-Type and, for csv, ics and kml, a file name for the download;
//           400 {"error"} with the command line's own message for a bad query (an unknown
//           parameter named as such); 422 when the dates span more than --max-days days,
//           and with the search's own message when the search of this query fails (the
//           command line's exit status 1); 500 when the answer cannot be written to memory.
// Notes:    The parameters are the command line's options by name, read by the planning
//           library's reader and validated (readApiOptions), so every check and every message
//           is the command line's, the --tz zone's included (400). Routes know: start, stop,
//           lat, lon, radius, band (a flag); kPasses format and tz; kMap figure and cell,
//           which the validator refuses without --region (a region's map is
//           answerManyPoints'). Neither --data nor --map can be asked for: the data are the
//           server's, opened once.
//           The run is kova::runPlan on the shared Search, stopped at the server's time limit
//           or as soon as the layer's stop flag is set (its stop token: the query pool answers
//           503 then, and the pool's thread is free again as soon as the search notices). Its failure code decides the answer: a
//           point beyond the swath's reach is 400 with the command line's refusal; a search
//           that fails (the data, a bounds error) 422 with the run's text or the search's
//           own last message. The answer is written by the command line's writers into
//           memory (pointOutput, svgMap), with text the search's messages first as on
//           standard output.
// Calls:    readApiOptions, serverRunControl, kova::runPlan, pointOutput, svgMap,
//           icsTimestamp, labelAnswer.

#include "serve.h"

namespace {

// The calendar's DTSTAMP; an unusable SOURCE_DATE_EPOCH is only the command line's to report.
std::string calendarStamp() {
  std::string ignored;
  return kova::icsTimestamp(&ignored);
}

const RouteParams kPassesParams = {{"start", "stop", "lat", "lon", "radius", "band", "format", "tz",
                                    "segment", "lmst", "ut", "sun-above", "sun-below", "remind"},
                                   {"band"},
                                   {}};
// figure and cell belong to a region's heat map (answerManyPoints); here the command line
// says so itself ("--map-figure needs --region").
const RouteParams kMapParams = {{"start", "stop", "lat", "lon", "radius", "band", "figure", "cell",
                                 "segment", "lmst", "ut", "sun-above", "sun-below"},
                                {"band"},
                                {{"figure", "map-figure"}}};

QueryAnswer failure(int status, const std::string &message) {
  QueryAnswer reply;
  reply.status = status;
  reply.body = message;
  return reply;
}

}  // namespace

QueryAnswer answerQuery(const ServeContext &context, QueryRoute route, const QueryParams &params,
                        const std::atomic<bool> *stop) {
  const RouteParams &known = route == QueryRoute::kPasses ? kPassesParams : kMapParams;
  kova::PlanRequest request;
  std::string error;
  int status = 400;
  if (!readApiOptions(params, known, {}, context.options.maxDays, &request, &status, &error)) {
    return failure(status, error);
  }

  const kova::RunControl control = serverRunControl(context, stop);
  const kova::PlanResult result = kova::runPlan(*context.search, request, control);
  const QueryAnswer refused = failedAnswer(context, result);
  if (refused.status != 200) return refused;
  const kova::PlanPoint &point = result.points.front();

  QueryAnswer reply;
  reply.status = 200;
  reply.warnings = result.warnings;
  reply.conditions = result.conditions;
  if (route == QueryRoute::kMap) {
    kova::MapSettings settings;
    settings.land = context.land;
    reply.body = kova::svgMap(request, point, context.search->model(), &settings);
    reply.contentType = "image/svg+xml";
    return reply;
  }
  const kova::PlanFormat format = kova::planFormat(request);
  if (format == kova::PlanFormat::kText) {
    for (const kova::Message &message : point.messages) reply.body += message.text;
  }
  reply.body +=
      kova::pointOutput(context.search->model(), request, point,
                        format == kova::PlanFormat::kIcs ? calendarStamp() : std::string());
  const std::string stem =
      "kova-passes-" + kova::isoDateText(*request.start) + "-" + kova::isoDateText(*request.stop);
  labelAnswer(format, stem, &reply);
  return reply;
}
