// answerQuery: one query of the API, read and answered as the command line would.
//
// Given:    context  the server's settings (data directory, limits, this program)
//           route    kPasses (GET /api/passes) or kMap (GET /api/map.svg)
//           params   the request's query parameters, in their order
// Returned: the answer: 200 with the bytes overflights writes for the same query (the
//           --format output, json when no format is asked for; for kMap the --map SVG),
//           their Content-Type and, for csv and ics, a file name for the download;
//           400 {"error"} with the command line's own message for a bad query (an unknown
//           parameter named as such); 422 when the dates span more than --max-days days;
//           422 with the search's own messages when the search of this query fails (the
//           command line's exit status 1); 503 when the run takes longer than --time-limit;
//           500 when the run ends otherwise.
// Notes:    The parameters become the command line's arguments (apiArguments) and are read
//           by parseOverflightsArgs itself, so every check and every message is the command
//           line's. Routes know: start, stop, lat, lon, radius, band (a flag), and for
//           kPasses format. Neither --data nor --map can be asked for: the data are the
//           server's, and the map goes to a scratch file of the server's own.
//           The query runs as the planner's command line in a child process with --data
//           naming the server's data directory, so that a run that fails, or that the time
//           limit ends, takes nothing of the server with it.
//           Calls: apiArguments, parseOverflightsArgs, daySpan, runPlannerProcess.
#include "serve.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const RouteParams kPassesParams = {{"start", "stop", "lat", "lon", "radius", "band", "format"},
                                   {"band"}};
const RouteParams kMapParams = {{"start", "stop", "lat", "lon", "radius", "band"}, {"band"}};

QueryAnswer failure(int status, const std::string &message) {
  QueryAnswer reply;
  reply.status = status;
  reply.body = message;
  return reply;
}

std::string isoDate(const CalendarDate &d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The run's messages as one error text, without the blank lines around them.
std::string runMessage(const PlannerProcessRun &run) {
  const std::size_t first = run.err.find_first_not_of("\r\n ");
  if (first == std::string::npos) return "the search failed";
  const std::size_t last = run.err.find_last_not_of("\r\n ");
  return run.err.substr(first, last - first + 1);
}

}  // namespace

QueryAnswer answerQuery(const ServeContext &context, QueryRoute route,
                        const QueryParams &params) {
  const RouteParams &known = route == QueryRoute::kPasses ? kPassesParams : kMapParams;
  std::vector<std::string> args;
  std::string error;
  if (!apiArguments(params, known, &args, &error)) {
    return failure(400, error);
  }
  bool formatGiven = false;
  for (const auto &param : params) {
    formatGiven = formatGiven || param.first == "format";
  }
  if (route == QueryRoute::kPasses && !formatGiven) {
    args.push_back("--format=json");
  }

  std::vector<char *> argv;
  for (std::string &arg : args) {
    argv.push_back(&arg[0]);
  }
  argv.push_back(nullptr);
  PlannerOptions options;
  switch (parseOverflightsArgs(static_cast<int>(args.size()), argv.data(), &options, &error)) {
    case ArgsOutcome::kRun:
      break;
    case ArgsOutcome::kBadUsage:
      return failure(400, error);
    case ArgsOutcome::kHelp:
    case ArgsOutcome::kVersion:
      return failure(400, "not a query");  // no route knows --help or --version
  }

  const long days = daySpan(options.start, options.stop);
  if (days > context.options.maxDays) {
    return failure(422, "the dates " + isoDate(options.start) + " .. " + isoDate(options.stop) +
                            " span " + std::to_string(days) + " days; this server answers at "
                            "most " + std::to_string(context.options.maxDays) +
                            " days in one query");
  }

  args.push_back("--data=" + context.dataDir);
  std::string scratchDir;
  if (route == QueryRoute::kMap) {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/kova-serve-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
      return failure(500, "cannot make a scratch directory for the map");
    }
    scratchDir = pattern;
    args.push_back("--map=" + scratchDir + "/map.svg");
    args.push_back("--format=csv");
  }
  const PlannerProcessRun run =
      runPlannerProcess(context.exe, args, context.options.timeLimit);
  std::string map;
  if (!scratchDir.empty()) {
    std::ifstream in(scratchDir + "/map.svg", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    map = bytes.str();
    unlink((scratchDir + "/map.svg").c_str());
    rmdir(scratchDir.c_str());
  }
  if (run.timedOut) {
    return failure(503, "the query took longer than " +
                            std::to_string(context.options.timeLimit) +
                            " s, this server's limit; ask for fewer days");
  }
  if (run.exitStatus == 1) {
    // The data were checked at start: what fails now is the search of this query (a point
    // the swath bounds cannot place, say), with the search's own message.
    return failure(422, runMessage(run));
  }
  if (run.exitStatus != 0) {
    return failure(500, "the search ended unexpectedly");
  }

  QueryAnswer reply;
  reply.status = 200;
  const std::string stem = "kova-passes-" + isoDate(options.start) + "-" + isoDate(options.stop);
  if (route == QueryRoute::kMap) {
    reply.body = map;
    reply.contentType = "image/svg+xml";
    return reply;
  }
  reply.body = run.out;
  switch (options.format) {
    case OutputFormat::kText:
      reply.contentType = "text/plain; charset=utf-8";
      break;
    case OutputFormat::kCsv:
      reply.contentType = "text/csv; charset=utf-8";
      reply.filename = stem + ".csv";
      break;
    case OutputFormat::kJson:
      reply.contentType = "application/json";
      break;
    case OutputFormat::kIcs:
      reply.contentType = "text/calendar; charset=utf-8";
      reply.filename = stem + ".ics";
      break;
    case OutputFormat::kKml:
      reply.contentType = "application/vnd.google-earth.kml+xml";
      reply.filename = stem + ".kml";
      break;
  }
  return reply;
}
