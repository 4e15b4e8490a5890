// serve.h: `overflights serve`, the planner's web server: the command line's answers over
// HTTP on loopback, and the planner's page from its www directory.
//
// The server reads every query into a kova::PlanRequest with the planning library's own
// option reader and validator (the parameters are the command line's options by name), so
// that a web user and a shell user get the same checks and the same messages, runs it with
// kova::runPlan under the request's deadline, and answers with the same writers.
#ifndef KOVA_SERVE_H
#define KOVA_SERVE_H

#include <sys/socket.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats.h"
#include "http_layer.h"
#include "maps.h"
#include "plan.h"

// The library names the server's own files use as they stand (runServe.cpp).
using kova::loadMapLand;
using kova::MapLand;
using kova::shortestReal;
using kova::SwathModel;

// ---- Options -------------------------------------------------------------------------------

// Everything `overflights serve` is started with.
struct ServeOptions {
  std::string host = "127.0.0.1";  // the address bound; loopback unless asked otherwise
  int port = 8080;                 // 0: a free port, chosen by the system
  std::string dataDir;             // --data DIR as given; empty: the command line's lookup
  std::string wwwDir;              // --www DIR as given; empty: the installed or built page
  int threads = 0;                 // requests served at once; 0: one per core, at least 4
  int maxDays = 366;               // days one query may span (start and stop included)
  int maxSites = 1000;             // sites one POST /api/sites may hold
  int maxCells = 20000;            // cells one coverage query may hold
  int timeLimit = 30;              // s a query may take before the server gives up on it
  long maxBodyKb = 1024;           // KiB a request body may hold
};

enum class ServeArgsOutcome { kRun, kHelp, kBadUsage };

// Reads the arguments after "serve" (argv[0] is "serve") into *options; on kBadUsage *error
// says which option or value is wrong (one line, no newline).
ServeArgsOutcome parseServeArgs(int argc, char **argv, ServeOptions *options, std::string *error);

// The --help text of `overflights serve`.
void printServeHelp(std::FILE *stream);

// Runs the server until SIGINT or SIGTERM. defaultDataDir: the data directory the command
// line would use without --data. Returns the exit status: 0 after a signal, 1 when the
// server cannot start (data, address), 2 on bad usage.
int runServe(int argc, char **argv, const std::string &defaultDataDir);

// The listening socket, bound to host and port (0: a free one) and listening; -1 with
// *error when it cannot be made. *bound: the address bound (its port the one chosen).
int openListenSocket(const std::string &host, int port, sockaddr_storage *bound,
                     std::string *error);

// ---- Requests ------------------------------------------------------------------------------

// A request's query parameters (or form fields), in their order, names and values decoded.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// The parameters of an URL's query ("...?a=1&b=2"), decoded, in the order given; a piece
// without "=" has the empty value.
QueryParams parseQueryString(const std::string &target);

// How one route reads its parameters: the names it knows, each the command line's option of
// the same name unless renamed, and which of them are flags (present, "", 1, true, on, yes:
// the option given; 0, false, off, no: not given).
struct RouteParams {
  std::vector<std::string> names;
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> renamed;  // {parameter, option}
};

// The parameters as the options of a run (kova::PlanOption), in the request's order: the
// parameter's name (or the route's renaming of it) with its value, a set flag without one.
// False, with *error naming them, for parameters the route does not know, a flag with
// another value, or a value holding a NUL byte.
bool apiOptions(const QueryParams &params, const RouteParams &route,
                std::vector<kova::PlanOption> *options, std::string *error);

// The parameters read as the command line reads its options: apiOptions, format json when
// the route knows format and none is given, then extra (options of the server's own: sites
// for a posted list, map for a heat map), each read by kova::PlanOptionReader, the request
// validated (kova::validatePlanRequest, its time zone included); then the days of the query
// against maxDays. False with *status 400 (*error the command line's message, or
// apiOptions') or 422 (*error naming the limit).
bool readApiOptions(const QueryParams &params, const RouteParams &route,
                    const std::vector<kova::PlanOption> &extra, int maxDays,
                    kova::PlanRequest *request, int *status, std::string *error);

// Days from start to stop, both included (1 for one day; 0 or less when stop precedes start).
long daySpan(const date::year_month_day &start, const date::year_month_day &stop);

// The file under wwwRoot that an URL path names, or empty when it names none: a path
// holding "..", "." or empty segments, a backslash or a NUL byte, one that is not absolute,
// and one whose real path (symbolic links followed) leaves wwwRoot, name nothing; "/" and
// directories name their index.html. wwwRoot must be a real path (no links, no trailing /).
std::string resolveStaticFile(const std::string &wwwRoot, const std::string &urlPath);

// The Content-Type of a page file, from its extension (application/octet-stream for others).
std::string contentTypeFor(const std::string &path);

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits: the answers' entity tags.
std::string fnv1aHex(const std::string &bytes);

// ---- Answers -------------------------------------------------------------------------------

// What the server was started with, shared read-only by every request.
struct ServeContext {
  ServeOptions options;
  std::string dataDir;  // absolute
  std::string wwwRoot;  // the page's directory as a real path; empty: the page is not built
  std::shared_ptr<const kova::Search> search;  // opened once, queried by every request
  const MapLand *land = nullptr;               // the maps' land outlines (may be empty)
};

// The answer of GET /api/health: status, version, page, the swath model, the limits.
std::string healthBody(const ServeContext &context);

enum class QueryRoute { kPasses, kMap, kCoverage, kSites };

// One answer of the API: status 200 with the bytes, their type and (for downloads) a file
// name; or an error status with the message in body.
struct QueryAnswer {
  int status = 500;
  std::string body;
  std::string contentType;
  std::string filename;
  // The run's range warnings (rangeCoverageWarnings) and the conditions applied, in words:
  // each warning an X-Kova-Warning header, the conditions an X-Kova-Conditions header.
  std::vector<std::string> warnings;
  std::string conditions;
};

// An error answer: the status, with the message in body.
inline QueryAnswer errorAnswer(int status, const std::string &message) {
  QueryAnswer reply;
  reply.status = status;
  reply.body = message;
  return reply;
}

// The control of a route's run: stopped at the server's time limit (--time-limit) from now,
// or earlier when the layer sets `stop` (may be null).
kova::RunControl serverRunControl(const ServeContext &context, const std::atomic<bool> *stop);

// Gives a successful answer the content type of its format and, for the formats a browser
// downloads (csv, ics, kml), the file name <stem>.<extension>.
void labelAnswer(kova::PlanFormat format, const std::string &stem, QueryAnswer *answer);

// The answer to GET /api/passes or /api/map.svg with these parameters: 400 with the command
// line's message for a bad query, 422 above the server's limits or when the search of the
// query fails (its message); else the command line's output for the same query.
// The run stops as soon as `stop` (when given: the layer's flag) is set or the time limit
// passes.
QueryAnswer answerQuery(const ServeContext &context, QueryRoute route, const QueryParams &params,
                        const std::atomic<bool> *stop = nullptr);

// The answer to GET /api/map.png: the map /api/map.svg answers for the same parameters,
// rendered to PNG at width (pixels, the command line's --map-width); 400 for a bad width,
// 501 when this build cannot draw PNG (no librsvg).
QueryAnswer answerMapPng(const ServeContext &context, const QueryParams &params,
                         const std::atomic<bool> *stop = nullptr);

// The answer for a run that failed, from its failure code: 400 for a refused request or a
// point beyond the swath's reach (its text), 503 for a run stopped at the time limit, 422
// for a search that failed (the run's text, or the search's last message); status 200 (and
// nothing else) when the run did not fail.
QueryAnswer failedAnswer(const ServeContext &context, const kova::PlanResult &result);

// The answer to the many-point routes, the command line's --sites and --region runs:
// GET /api/coverage (kCoverage), POST /api/sites (kSites, the sites CSV as body), and
// GET /api/map.svg with region= (kMap: the region's heat map). 400 and 422 as answerQuery,
// and 422 above --max-sites or --max-cells.
//
// With a stream (kCoverage and kSites): the answer is streamed as the run makes it, so that
// its memory does not grow with its size: the head (status 200, type, file name; no body)
// goes to stream->begin when the run has given its first point (or ended without one), then
// the bytes to stream->send in pieces of about 64 KiB, each point rendered as soon as it is
// searched. The run stops as soon as `stop` is set, the time limit passes or the stream takes
// no more. Returned: the error answer when the query fails before its head (nothing was
// streamed); status 200 when all was streamed; status 0 when the answer broke off after its
// head (the run failed or stopped, the stream took no more).
struct AnswerStream {
  std::function<bool(const QueryAnswer &head)> begin;
  std::function<bool(std::string piece)> send;
};
QueryAnswer answerManyPoints(const ServeContext &context, QueryRoute route,
                             const QueryParams &params, const std::string &body,
                             const std::atomic<bool> *stop = nullptr,
                             const AnswerStream *stream = nullptr);

// The answer to POST /api/area: the command line's --area run over the area the body holds
// (GeoJSON), as one JSON document (kova::areaDocumentJson). Parameters start, stop, radius,
// cell and the conditions; 400 with the command line's or the area library's message, 422
// above --max-days or --max-cells (the grid over the area's bounding box), 503 past the
// time limit.
QueryAnswer answerArea(const ServeContext &context, const QueryParams &params,
                       const std::string &body, const std::atomic<bool> *stop = nullptr);

// The answer to POST /api/matchups (the command line's `overflights matchups`): the
// observations CSV as the body, within, radius, all and format as parameters. 400 for a bad
// parameter or a fault of the file (the command line's messages), 413 above the sites file's
// size, 422 above --max-sites records or --max-days of window, or when a search fails, 503
// past the time limit; else the command line's output (json by default).
QueryAnswer answerMatchups(const ServeContext &context, const QueryParams &params,
                           const std::string &body, const std::atomic<bool> *stop = nullptr);

#endif  // KOVA_SERVE_H
