// readApiOptions: a request's parameters read as the command line reads its options.
//
// Given:    params   the request's parameters, in their order
//           route    the parameters the route knows (apiArguments)
//           extra    options the server adds itself, after the request's (--sites=... for a
//                    posted site list, --map=... for a heat map drawn into a scratch file)
//           maxDays  the most days one query may span (--max-days)
// Returned: *options  the options, as parseOverflightsArgs reads them
//           *status   on false: 400, or 422 for a query above the days limit
//           *error    on false: the command line's message (or apiArguments' for parameters
//                     it does not take), or the limit's
//           (function) true when the query may run
// Notes:    A route that knows format and is given none answers json: the agreed default of
//           the API, whatever the command line's default for the same options.
//           A parameter's name or value that the message quotes may hold control
//           characters (a query can carry any byte): they are shown as \n, \r, \t or
//           \xNN, so that the message is one line.
// Calls:    apiArguments, parseOverflightsArgs, daySpan, isoDateText.
#include <algorithm>

#include "serve.h"

namespace {

// The message on one line: control characters that a quoted name or value brought into it
// shown as \n, \r, \t or \xNN.
std::string oneLine(const std::string &text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

bool readOptions(const QueryParams &params, const RouteParams &route,
                 const std::vector<std::string> &extra, int maxDays, PlannerOptions *options,
                 int *status, std::string *error) {
  *status = 400;
  std::vector<std::string> args;
  if (!apiArguments(params, route, &args, error)) {
    return false;
  }
  const bool knowsFormat =
      std::find(route.names.begin(), route.names.end(), "format") != route.names.end();
  const bool formatGiven =
      std::any_of(params.begin(), params.end(), [](const auto &p) { return p.first == "format"; });
  if (knowsFormat && !formatGiven) {
    args.push_back("--format=json");
  }
  args.insert(args.end(), extra.begin(), extra.end());

  std::vector<char *> argv;
  for (std::string &arg : args) {
    argv.push_back(&arg[0]);
  }
  argv.push_back(nullptr);
  switch (parseOverflightsArgs(static_cast<int>(args.size()), argv.data(), options, error)) {
    case ArgsOutcome::kRun:
      break;
    case ArgsOutcome::kBadUsage:
      return false;
    case ArgsOutcome::kHelp:
    case ArgsOutcome::kVersion:
      *error = "not a query";  // no route knows --help or --version
      return false;
  }

  const long days = daySpan(options->start, options->stop);
  if (days > maxDays) {
    *status = 422;
    *error = "the dates " + isoDateText(options->start) + " .. " + isoDateText(options->stop) +
             " span " + std::to_string(days) + " days; this server answers at most " +
             std::to_string(maxDays) + " days in one query";
    return false;
  }
  return true;
}

}  // namespace

bool readApiOptions(const QueryParams &params, const RouteParams &route,
                    const std::vector<std::string> &extra, int maxDays, PlannerOptions *options,
                    int *status, std::string *error) {
  if (readOptions(params, route, extra, maxDays, options, status, error)) return true;
  *error = oneLine(*error);
  return false;
}
