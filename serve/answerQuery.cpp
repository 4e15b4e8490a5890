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
// Notes:    The parameters become the command line's arguments and are read by
//           parseOverflightsArgs itself (readApiOptions), so every check and every message
//           is the command line's, and so are the checks it makes next: the --tz zone, the
//           latitude within the swath's reach (swathReachRefusal), both 400 here. Routes know:
//           start, stop, lat, lon, radius, band (a flag); kPasses format and tz; kMap figure
//           and cell, which the parser refuses without --region (a region's map is
//           answerManyPoints'). Neither --data nor --map can be asked for: the data are the
//           server's, opened once.
//           The run is the command line's own: runOverflightSearch on the shared Search,
//           then writeOverflights (or svgMap) into a memory stream.
// Calls:    readApiOptions, openTimeZone, swathReachRefusal, runOverflightSearch,
//           localTimeText, writeOverflights, svgMap, icsTimestamp, labelAnswer.
#include "search_query.h"
#include "serve.h"

#include <cstdio>
#include <cstdlib>

namespace {

const RouteParams kPassesParams = {
    {"start", "stop", "lat", "lon", "radius", "band", "format", "tz"}, {"band"}, {}};
// figure and cell belong to a region's heat map (answerManyPoints); here the command line
// says so itself ("--map-figure needs --region").
const RouteParams kMapParams = {{"start", "stop", "lat", "lon", "radius", "band", "figure", "cell"},
                                {"band"},
                                {{"figure", "map-figure"}}};

QueryAnswer failure(int status, const std::string &message) {
  QueryAnswer reply;
  reply.status = status;
  reply.body = message;
  return reply;
}

// A message's text without the blank lines around it.
std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of("\r\n ");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of("\r\n ");
  return text.substr(first, last - first + 1);
}

}  // namespace

QueryAnswer answerQuery(const ServeContext &context, QueryRoute route, const QueryParams &params) {
  const RouteParams &known = route == QueryRoute::kPasses ? kPassesParams : kMapParams;
  PlannerOptions options;
  std::string error;
  int status = 400;
  if (!readApiOptions(params, known, {}, context.options.maxDays, &options, &status, &error)) {
    return failure(status, error);
  }

  // The command line's checks after its options: the --tz zone, and a latitude the swath
  // cannot reach (both bad usage there).
  const date::time_zone *zone = nullptr;
  if (!options.timeZone.empty()) {
    zone = openTimeZone(options.timeZone, &error);
    if (zone == nullptr) return failure(400, error);
  }
  SearchResult result;
  std::string searchError;
  const int ran = runOverflightSearch(*context.search, options, &result, &searchError);
  if (result.search.failure == kova::Failure::kBeyondReach && !options.band) {
    return failure(400, swathReachRefusal(options.latitude, result.search.reachDeg));
  }
  if (ran != 0) {
    // The data were checked at start: what fails now is the search of this query (a point
    // the swath bounds cannot place, say), with the search's own message.
    if (searchError.empty() && !result.search.messages.empty()) {
      searchError = trimmed(result.search.messages.back().text);
    }
    return failure(422, searchError.empty() ? "the search failed" : searchError);
  }

  if (zone != nullptr) {
    result.localTimes = true;
    for (PassRecord &pass : result.passes) pass.localTime = localTimeText(*zone, pass.crossingUtc);
  }

  QueryAnswer reply;
  reply.status = 200;
  const std::string stem =
      "kova-passes-" + isoDateText(options.start) + "-" + isoDateText(options.stop);
  if (route == QueryRoute::kMap) {
    MapSettings settings;
    settings.land = context.land;
    reply.body = svgMap(options, result, context.search->model(), &settings);
    reply.contentType = "image/svg+xml";
    return reply;
  }
  char *bytes = nullptr;
  std::size_t size = 0;
  std::FILE *out = open_memstream(&bytes, &size);
  if (out == nullptr) {
    return failure(500, "cannot hold the answer in memory");
  }
  if (options.format == OutputFormat::kText) {
    for (const kova::Message &message : result.search.messages) {
      std::fputs(message.text.c_str(), out);
    }
  }
  writeOverflights(*context.search, options, result,
                   options.format == OutputFormat::kIcs ? icsTimestamp() : std::string(), out);
  const bool written = std::fflush(out) == 0 && !std::ferror(out);
  std::fclose(out);
  if (written) reply.body.assign(bytes, size);
  std::free(bytes);
  if (!written) {
    return failure(500, "cannot hold the answer in memory");
  }
  labelAnswer(options.format, stem, &reply);
  return reply;
}
