// ServeHandler: see ServeHandler.h.
//
// Notes:    Caching: an answer to a query depends only on the query and on the data, which
//           the server reads at start: it carries Cache-Control: public, max-age=3600 (a
//           posted list's: no-store) and an entity tag, the FNV-1a hash of its bytes
//           (fnv1aHex, quoted); a request whose If-None-Match lists the tag, weak or strong,
//           answers 304 without a body. The page's files carry no-cache (revalidated: a
//           rebuild keeps their names) and their tag; the health answer no-store and its tag.
//           The many-point answers (/api/coverage, /api/sites) are streamed as their run makes
//           them (answerManyPoints with a stream, the layer's stop flag as the run's stop
//           token): their memory does not grow with their size, and a query given up on stops
//           at once. They carry no entity tag (it would need the whole body first); their
//           range warnings and conditions, known before the run, are in their head as in
//           every other answer's (X-Kova-Warning, X-Kova-Conditions). The other
//           answers are made whole and handed to the layer piece by piece (64 KiB), the stop
//           flag looked at between the pieces. /api/map.png is the map of /api/map.svg
//           drawn as PNG (answerMapPng), made whole and tagged as it is.
// Calls:    answerQuery, answerManyPoints, answerArea, answerMatchups, answerMapPng,
//           parseQueryString,
//           healthBody, resolveStaticFile, contentTypeFor, fnv1aHex, entityTagMatches,
//           jsonErrorBody.
#include "ServeHandler.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

enum class Route {
  kHealth,
  kPasses,
  kMap,
  kMapPng,
  kCoverage,
  kSites,
  kArea,
  kMatchups,
  kOtherApi,
  kPage
};

Route routeOf(const std::string &path) {
  if (path == "/api/health") return Route::kHealth;
  if (path == "/api/passes") return Route::kPasses;
  if (path == "/api/map.svg") return Route::kMap;
  if (path == "/api/map.png") return Route::kMapPng;
  if (path == "/api/coverage") return Route::kCoverage;
  if (path == "/api/sites") return Route::kSites;
  if (path == "/api/area") return Route::kArea;
  if (path == "/api/matchups") return Route::kMatchups;
  if (path.compare(0, 5, "/api/") == 0) return Route::kOtherApi;
  return Route::kPage;
}

constexpr std::size_t kPiece = 64 * 1024;

const char *const kNotBuiltPage =
    "<!doctype html>\n"
    "<html lang=\"en\"><head><meta charset=\"utf-8\">"
    "<title>KOVA overflights: the page is not built</title></head>\n"
    "<body><h1>The page is not built</h1>\n"
    "<p>This server answers the planner's API (<a href=\"/api/health\">/api/health</a>,\n"
    "/api/passes, /api/map.svg), but its web page has not been built.</p>\n"
    "<p>The build makes it when it finds Node.js and npm (the target <code>web</code>,\n"
    "into <code>build/&lt;preset&gt;/www</code>; see <code>docs/web.md</code>).\n"
    "Build it, then restart the server, or start the server with\n"
    "<code>--www DIR</code> naming a built page.</p>\n"
    "</body></html>\n";

ApiAnswer error(int status, const std::string &message) {
  ApiAnswer answer;
  answer.status = status;
  answer.contentType = "application/json";
  answer.headers = {{"Cache-Control", "no-store"}};
  answer.body = jsonErrorBody(message);
  return answer;
}

// A body with its type, tag and cache policy; 304 without the body when the request holds
// the tag already.
ApiAnswer tagged(const HttpRequest &request, std::string body, const std::string &type,
                 const std::string &cacheControl) {
  ApiAnswer answer;
  const std::string tag = "\"" + fnv1aHex(body) + "\"";
  answer.headers = {{"Cache-Control", cacheControl}, {"ETag", tag}};
  if (entityTagMatches(request.header("If-None-Match"), tag)) {
    answer.status = 304;
    return answer;
  }
  answer.status = 200;
  answer.contentType = type;
  answer.body = std::move(body);
  return answer;
}

ApiAnswer pageFile(const ServeContext &context, const HttpRequest &request) {
  if (context.wwwRoot.empty()) {
    if (request.path == "/" || request.path == "/index.html") {
      ApiAnswer answer;
      answer.status = 503;
      answer.contentType = "text/html; charset=utf-8";
      answer.headers = {{"Cache-Control", "no-store"}};
      answer.body = kNotBuiltPage;
      return answer;
    }
    return error(404, "not found: " + request.path);
  }
  const std::string file = resolveStaticFile(context.wwwRoot, request.path);
  if (file.empty()) return error(404, "not found: " + request.path);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) return error(500, "cannot read " + request.path);
  return tagged(request, bytes.str(), contentTypeFor(file), "no-cache");
}

// What the command line says on standard error beside its answer: each range warning an
// X-Kova-Warning field, the conditions applied an X-Kova-Conditions field.
void addRunHeaders(const QueryAnswer &reply, HeaderList *headers) {
  for (const std::string &warning : reply.warnings) {
    headers->emplace_back("X-Kova-Warning", warning);
  }
  if (!reply.conditions.empty()) headers->emplace_back("X-Kova-Conditions", reply.conditions);
}

// The many-point answers, streamed as their run makes them: the head when the run has its
// first point, then the bytes piece by piece. Their entity tag would need the whole body
// before its first byte, so they carry none.
ApiAnswer streamedAnswer(const ServeContext &context, QueryRoute query, const QueryParams &params,
                         const HttpRequest &request, const std::atomic<bool> &stop) {
  ApiAnswer answer;
  answer.produce = [&context, query, params, &request, &stop](const AnswerSink &sink) {
    AnswerStream stream;
    stream.begin = [&](const QueryAnswer &head) {
      ApiAnswer begun;
      begun.status = 200;
      begun.contentType = head.contentType;
      begun.headers = {
          {"Cache-Control", request.method == "POST" ? "no-store" : "public, max-age=3600"}};
      if (!head.filename.empty()) {
        begun.headers.emplace_back("Content-Disposition",
                                   "attachment; filename=\"" + head.filename + "\"");
      }
      addRunHeaders(head, &begun.headers);
      return sink.begin(std::move(begun), true);
    };
    stream.send = [&](std::string piece) { return sink.send(std::move(piece)); };
    const QueryAnswer reply =
        answerManyPoints(context, query, params, request.body, &stop, &stream);
    if (reply.status == 200) return true;
    if (reply.status == 0) return false;
    sink.begin(error(reply.status, reply.body), false);
    return true;
  };
  return answer;
}

}  // namespace

ServeHandler::ServeHandler(const ServeContext &context)
    : context_(context), health_(healthBody(context)) {}

bool ServeHandler::refuseHead(const HttpRequest &head, ApiAnswer *answer) {
  const Route route = routeOf(head.path);
  if (route == Route::kOtherApi) {
    *answer = error(404, "not found: " + head.path);
    return true;
  }
  const bool get = head.method == "GET" || head.method == "HEAD";
  if (route == Route::kArea) {
    if (head.method == "POST") return false;
    *answer = error(405, "POST the area as GeoJSON, the request's body, to /api/area");
    answer->headers.emplace_back("Allow", "POST");
    return true;
  }
  if (route == Route::kSites) {
    if (head.method == "POST") return false;
    *answer = error(405, "POST the sites CSV as the request's body to /api/sites");
    answer->headers.emplace_back("Allow", "POST");
    return true;
  }
  if (route == Route::kMatchups) {
    if (head.method == "POST") return false;
    *answer = error(405, "POST the observations CSV as the request's body to /api/matchups");
    answer->headers.emplace_back("Allow", "POST");
    return true;
  }
  if (get) return false;
  *answer = error(405, head.path + " answers GET");
  answer->headers.emplace_back("Allow", "GET, HEAD");
  return true;
}

bool ServeHandler::answerAtOnce(const HttpRequest &request, ApiAnswer *answer) {
  switch (routeOf(request.path)) {
    case Route::kHealth:
      *answer = tagged(request, health_, "application/json", "no-store");
      return true;
    case Route::kPage:
      *answer = pageFile(context_, request);
      return true;
    default:
      return false;
  }
}

ApiAnswer ServeHandler::answerQuery(const HttpRequest &request, const std::atomic<bool> &stop) {
  const Route route = routeOf(request.path);
  const QueryRoute query = route == Route::kPasses     ? QueryRoute::kPasses
                           : route == Route::kMap      ? QueryRoute::kMap
                           : route == Route::kCoverage ? QueryRoute::kCoverage
                                                       : QueryRoute::kSites;
  const QueryParams params = parseQueryString(request.target);
  bool region = false;
  for (const auto &param : params) region = region || param.first == "region";
  const bool manyPoints = query == QueryRoute::kCoverage || query == QueryRoute::kSites ||
                          (query == QueryRoute::kMap && region);
  const bool wholeAnswer =
      route == Route::kArea || route == Route::kMatchups || route == Route::kMapPng;
  if (!wholeAnswer && (query == QueryRoute::kCoverage || query == QueryRoute::kSites)) {
    return streamedAnswer(context_, query, params, request, stop);
  }
  QueryAnswer reply = route == Route::kArea ? answerArea(context_, params, request.body, &stop)
                      : route == Route::kMatchups
                          ? answerMatchups(context_, params, request.body, &stop)
                      : route == Route::kMapPng ? answerMapPng(context_, params, &stop)
                      : manyPoints ? answerManyPoints(context_, query, params, request.body, &stop)
                                   : ::answerQuery(context_, query, params, &stop);
  if (reply.status != 200) return error(reply.status, reply.body);

  const std::string tag = "\"" + fnv1aHex(reply.body) + "\"";
  ApiAnswer answer;
  answer.headers = {
      {"Cache-Control", request.method == "POST" ? "no-store" : "public, max-age=3600"},
      {"ETag", tag}};
  if (entityTagMatches(request.header("If-None-Match"), tag)) {
    answer.status = 304;
    return answer;
  }
  if (!reply.filename.empty()) {
    answer.headers.emplace_back("Content-Disposition",
                                "attachment; filename=\"" + reply.filename + "\"");
  }
  addRunHeaders(reply, &answer.headers);
  answer.status = 200;
  answer.contentType = reply.contentType;
  answer.size = static_cast<long long>(reply.body.size());
  auto body = std::make_shared<const std::string>(std::move(reply.body));
  auto offset = std::make_shared<std::size_t>(0);
  answer.next = [body, offset, &stop](std::string *chunk) {
    if (stop.load() || *offset >= body->size()) return false;
    const std::size_t n = std::min(kPiece, body->size() - *offset);
    chunk->assign(*body, *offset, n);
    *offset += n;
    return true;
  };
  return answer;
}
