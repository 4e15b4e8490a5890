// answerMatchups: POST /api/matchups, the command line's `overflights matchups`.
//
// Given:    context  the server's settings (the Search, the limits)
//           params   the request's query parameters: within, radius, all (a flag), format
//           body     the observations CSV, as an --observations file holds it
//           stop     the layer's stop flag (may be null)
// Returned: 200 with the bytes `overflights matchups` writes for the same file and options
//           (json when no format is asked for, the API's default), their Content-Type and
//           for csv a file name; 400 with the command line's message for a bad parameter or
//           a fault of the file ("--observations (the request body): line 3, column 4
//           (time): ..."); 413 for a body above the sites file's size; 422 for more records
//           than --max-sites, a window wider than --max-days, or a search that fails; 503
//           when the time limit passes or the client is gone.
// Notes:    The parameters are read by the planning library's MatchupOptionReader, so that
//           every check and message is the command line's. The records' times are converted
//           with the server's leap-second table. The run is kova::runMatchups on the shared
//           Search with the layer's flag and the time limit as its stop token, on the pool's
//           thread (threads 1: the pool is the server's parallelism). A failure is answered
//           from its code as the other routes' (failedAnswer).
// Calls:    apiOptions, kova::MatchupOptionReader, kova::parseObservationsCsv,
//           serverRunControl, kova::runMatchups, kova::renderMatchups, failedAnswer,
//           labelAnswer.
#include <algorithm>

#include "mission.h"
#include "serve.h"
#if KOVA_HAVE_AREA
#include "plan_matchups.h"
#endif

QueryAnswer answerMatchups(const ServeContext &context, const QueryParams &params,
                           const std::string &body, const std::atomic<bool> *stop) {
#if KOVA_HAVE_AREA
  static const RouteParams kMatchupsParams = {{"within", "radius", "all", "format"}, {"all"}, {}};
  std::vector<kova::PlanOption> options;
  std::string error;
  if (!apiOptions(params, kMatchupsParams, &options, &error)) return errorAnswer(400, error);
  const bool formatGiven =
      std::any_of(options.begin(), options.end(), [](const auto &o) { return o.name == "format"; });
  if (!formatGiven) options.push_back({"format", std::string("json")});
  options.push_back({"observations", std::string("(the request body)")});
  kova::MatchupRequest request;
  kova::MatchupOptionReader reader(&request);
  for (const kova::PlanOption &option : options) {
    if (!reader.read(option.name, option.value ? &*option.value : nullptr, &error)) {
      return errorAnswer(400, error);
    }
  }
  if (!request.withinMinutes) return errorAnswer(400, "missing --within");
  const double days = 2.0 * *request.withinMinutes / 1440.0;
  if (days > static_cast<double>(context.options.maxDays)) {
    return errorAnswer(422, "the window of +-" + kova::shortestReal(*request.withinMinutes) +
                                " minutes spans " + kova::shortestReal(days) +
                                " days; this server answers at most " +
                                std::to_string(context.options.maxDays) + " days in one query");
  }
  if (body.size() > kova::mission::kMaxSitesFileBytes) {
    return errorAnswer(413, "--observations (the request body): larger than " +
                                std::to_string(kova::mission::kMaxSitesFileBytes / (1024 * 1024)) +
                                " MiB");
  }
  std::vector<kova::Observation> records;
  kova::AreaError fault;
  if (!kova::parseObservationsCsv(body, context.search->leapSeconds(), request.radius.has_value(),
                                  request.radius.value_or(0.0f), &records, &fault)) {
    return errorAnswer(400, "--observations (the request body): " + fault.text);
  }
  if (records.size() > static_cast<std::size_t>(context.options.maxSites)) {
    return errorAnswer(422, "the file holds " + std::to_string(records.size()) +
                                " records; this server answers at most " +
                                std::to_string(context.options.maxSites) + " in one query");
  }
  request.observations = std::move(records);
  request.threads = 1;

  const kova::RunControl control = serverRunControl(context, stop);
  const kova::MatchupResult result = kova::runMatchups(*context.search, request, control);
  kova::PlanResult failed;
  failed.failure = result.failure;
  failed.failureText = result.failureText;
  failed.failedSearch = result.failedSearch;
  const QueryAnswer refused = failedAnswer(context, failed);
  if (refused.status != 200) return refused;
  QueryAnswer reply;
  reply.status = 200;
  reply.warnings = result.warnings;
  reply.body = kova::renderMatchups(request, result);
  labelAnswer(kova::matchupFormat(request), "kova-matchups", &reply);
  return reply;
#else
  (void)context;
  (void)params;
  (void)body;
  (void)stop;
  return errorAnswer(501,
                     "this server has no matchups (the area library needs GEOS and "
                     "nlohmann-json)");
#endif
}
