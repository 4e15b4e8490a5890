// readApiOptions: a request's parameters read as the command line reads its options.
//
// Given:    params   the request's parameters, in their order
//           route    the parameters the route knows (apiOptions)
//           extra    options the server adds itself, after the request's (sites for a posted
//                    site list, map for a region's heat map)
//           maxDays  the most days one query may span (--max-days)
// Returned: *request  the request, read option by option by the planning library's reader
//                     and validated as the command line's are
//           *status   on false: 400, or 422 for a query above the days limit
//           *error    on false: the command line's message (or apiOptions' for parameters
//                     it does not take), or the limit's
//           (function) true when the query may run
// Notes:    A route that knows format and is given none answers json: the agreed default of
//           the API, whatever the command line's default for the same options.
//           A parameter's name or value that the message quotes may hold control
//           characters (a query can carry any byte): they are shown as \n, \r, \t or
//           \xNN, so that the message is one line.
// Calls:    apiOptions, kova::PlanOptionReader, kova::validatePlanRequest, daySpan,
//           kova::isoDateText, kova_io::shownText.
#include <algorithm>

#include "serve.h"
#include "shown_text.h"

namespace {

bool readOptions(const QueryParams &params, const RouteParams &route,
                 const std::vector<kova::PlanOption> &extra, int maxDays,
                 kova::PlanRequest *request, int *status, std::string *error) {
  *status = 400;
  std::vector<kova::PlanOption> options;
  if (!apiOptions(params, route, &options, error)) return false;
  const bool knowsFormat =
      std::find(route.names.begin(), route.names.end(), "format") != route.names.end();
  const bool formatGiven =
      std::any_of(params.begin(), params.end(), [](const auto &p) { return p.first == "format"; });
  if (knowsFormat && !formatGiven) options.push_back({"format", std::string("json")});
  options.insert(options.end(), extra.begin(), extra.end());

  kova::PlanOptionReader reader(request);
  for (const kova::PlanOption &option : options) {
    if (!reader.read(option.name, option.value ? &*option.value : nullptr, error)) return false;
  }
  *error = kova::validatePlanRequest(*request);
  if (!error->empty()) return false;

  const long days = daySpan(*request->start, *request->stop);
  if (days > maxDays) {
    *status = 422;
    *error = "the dates " + kova::isoDateText(*request->start) + " .. " +
             kova::isoDateText(*request->stop) + " span " + std::to_string(days) +
             " days; this server answers at most " + std::to_string(maxDays) + " days in one query";
    return false;
  }
  return true;
}

}  // namespace

bool readApiOptions(const QueryParams &params, const RouteParams &route,
                    const std::vector<kova::PlanOption> &extra, int maxDays,
                    kova::PlanRequest *request, int *status, std::string *error) {
  if (readOptions(params, route, extra, maxDays, request, status, error)) return true;
  // The whole message on one line, however long: only control characters change.
  *error = kova_io::shownText(*error, std::string::npos);
  return false;
}
