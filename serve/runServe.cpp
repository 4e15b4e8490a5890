// runServe: `overflights serve`, the planner's web server.
//
// Given:    argc, argv      the arguments from "serve" on (see printServeHelp)
//           defaultDataDir  the data directory the command line uses without --data
// Returned: the exit status: 0 once stopped by SIGINT or SIGTERM; 1 when it cannot start
//           (the data cannot be used, --www not a directory, address in use); 2 on bad
//           usage; after a message on standard error
// Notes:    Data: one kova::Search, opened at start on the data the command line would use
//           (--data or the default lookup; leap seconds from NDCFILES or the data directory)
//           and shared by every request; its load problems, if any, stop the start with
//           their messages. The maps' land outlines are read once too.
//           GET /api/health answers {"status": "ok", "version", "page" (whether the page is
//           built), "model" (the swath model's parameters: inclination, km_per_deg,
//           flattening, period, precession, earth_rate, for the page's tracks), "limits"}.
//           On start it prints "overflights: serving on http://HOST:PORT/" on standard
//           output (flushed, the port the system chose for --port 0), and on standard error
//           where the data and the page come from.
//           Routes: GET /api/health; GET /api/passes, GET /api/map.svg, GET /api/coverage
//           and POST /api/sites, whose parameters are the command line's options, read by
//           parseOverflightsArgs itself (see answerQuery, answerManyPoints); the other
//           method on those paths answers 405; any other path under /api/ 404; every other
//           GET path is a file of the page (resolveStaticFile), or 404. Every error answer is
//           JSON, {"error": "..."}, with Cache-Control: no-store; the page's "/" when the page
//           is not built answers 503 with a short HTML text saying so.
//           Bounds: requests are answered by a pool of --threads threads; bodies above
//           --max-body answer 413 and are not kept; the request line and the headers are
//           bounded by httplib (8 KiB each); reads time out after 5 s, writes after 10 s; an
//           idle kept connection is closed after 2 s and after 100 requests; a query runs
//           at most --time-limit seconds (then 503; see runQuery and QueryPool).
//           Signals: SIGINT and SIGTERM are blocked in every thread and taken by one thread
//           with sigwait, which stops the server from there (no handler runs in signal
//           context); requests in progress are finished first. SIGPIPE is ignored: a client
//           that goes away is httplib's write error, not the end of the server.
// Calls:    parseServeArgs, kova::Search::open, loadMapLand, answerQuery, QueryPool,
//           resolveStaticFile, contentTypeFor, jsonErrorBody, fnv1aHex.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "serve.h"

namespace fs = std::filesystem;

namespace {

const char *const kProgram = "overflights";

// Reads and writes on a connection; the keep-alive bounds free a pool thread that waits for
// a client's next request.
constexpr time_t kReadTimeoutS = 5;
constexpr time_t kWriteTimeoutS = 10;
constexpr time_t kKeepAliveTimeoutS = 2;
constexpr std::size_t kKeepAliveMaxCount = 100;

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

std::string reasonText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 414:
      return "the URL is too long";
    case 416:
      return "range not satisfiable";
    case 500:
      return "internal error";
    case 503:
      return "service unavailable";
    default:
      return "HTTP status " + std::to_string(status);
  }
}

void setError(httplib::Response &res, int status, const std::string &message) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(jsonErrorBody(message), "application/json");
}

// True when the request's If-None-Match lists the tag (or is "*").
bool tagMatches(const httplib::Request &req, const std::string &tag) {
  if (!req.has_header("If-None-Match")) return false;
  std::stringstream list(req.get_header_value("If-None-Match"));
  std::string item;
  while (std::getline(list, item, ',')) {
    const std::size_t first = item.find_first_not_of(" \t");
    const std::size_t last = item.find_last_not_of(" \t");
    if (first == std::string::npos) continue;
    item = item.substr(first, last - first + 1);
    if (item.compare(0, 2, "W/") == 0) item = item.substr(2);
    if (item == "*" || item == tag) return true;
  }
  return false;
}

// A body with its type, tag and cache policy; 304 when the client holds it already.
void setBody(const httplib::Request &req, httplib::Response &res, std::string body,
             const std::string &type, const std::string &cacheControl) {
  const std::string tag = "\"" + fnv1aHex(body) + "\"";
  res.set_header("Cache-Control", cacheControl);
  res.set_header("ETag", tag);
  if (tagMatches(req, tag)) {
    res.status = 304;
    return;
  }
  res.status = 200;
  res.set_content(std::move(body), type);
}

void answer(const httplib::Request &req, httplib::Response &res, const QueryAnswer &reply) {
  if (reply.status != 200) {
    setError(res, reply.status, reply.body);
    return;
  }
  if (!reply.filename.empty()) {
    res.set_header("Content-Disposition", "attachment; filename=\"" + reply.filename + "\"");
  }
  // An answer depends only on the query and on the data, which the server reads at start;
  // httplib compresses it for a client that accepts gzip or brotli, so caches must keep
  // the encodings apart. A posted list is not the URL's: its answer is not kept.
  res.set_header("Vary", "Accept-Encoding");
  setBody(req, res, reply.body, reply.contentType,
          req.method == "POST" ? "no-store" : "public, max-age=3600");
}

// Runs the query on the query pool, waiting for it at most the time limit: the passes and
// the map of a point (answerQuery), the many-point runs and a region's heat map
// (answerManyPoints).
QueryAnswer runQuery(const ServeContext &context, QueryRoute route, const httplib::Request &req) {
  auto reply = std::make_shared<QueryAnswer>();
  reply->status = 500;
  reply->body = "internal error: the query ended without an answer";
  const QueryParams params = parseQueryString(req.target);
  bool region = false;
  for (const auto &param : params) region = region || param.first == "region";
  const bool manyPoints = route == QueryRoute::kCoverage || route == QueryRoute::kSites ||
                          (route == QueryRoute::kMap && region);
  auto body = std::make_shared<std::string>(req.body);
  const int limit = context.options.timeLimit;
  switch (context.pool->run(
      [&context, route, params, reply, manyPoints, body] {
        *reply = manyPoints ? answerManyPoints(context, route, params, *body)
                            : answerQuery(context, route, params);
      },
      std::chrono::seconds(limit))) {
    case QueryPool::Outcome::kDone:
      return *reply;
    case QueryPool::Outcome::kTimedOut:
      reply = std::make_shared<QueryAnswer>();
      reply->status = 503;
      reply->body = "the query took longer than " + std::to_string(limit) +
                    " s, this server's limit; ask for fewer days";
      return *reply;
    case QueryPool::Outcome::kBusy:
      break;
  }
  QueryAnswer busy;
  busy.status = 503;
  busy.body = "the server is busy with other queries; try again shortly";
  return busy;
}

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
         ", \"max_body_kib\": " + std::to_string(o.maxBodyKb) + "}}\n";
}

void serveFile(const ServeContext &context, const httplib::Request &req, httplib::Response &res) {
  if (context.wwwRoot.empty()) {
    if (req.path == "/" || req.path == "/index.html") {
      res.status = 503;
      res.set_header("Cache-Control", "no-store");
      res.set_content(kNotBuiltPage, "text/html; charset=utf-8");
      return;
    }
    setError(res, 404, "not found: " + req.path);
    return;
  }
  const std::string file = resolveStaticFile(context.wwwRoot, req.path);
  if (file.empty()) {
    setError(res, 404, "not found: " + req.path);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) {
    setError(res, 500, "cannot read " + req.path);
    return;
  }
  // The page's files change when it is rebuilt, under the same names: revalidate each time.
  res.set_header("Vary", "Accept-Encoding");
  setBody(req, res, bytes.str(), contentTypeFor(file), "no-cache");
}

// The installed data directories: beside the program, then the configured one.
std::vector<fs::path> installedDataDirs() {
  std::vector<fs::path> dirs;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) dirs.push_back(exe.parent_path().parent_path() / KOVA_DATADIR_RELATIVE);
  dirs.push_back(KOVA_DATADIR_INSTALLED);
  return dirs;
}

// The problems that stop the server from starting on the opened data: the Search's load
// problems, one line each without their blank lines.
std::string loadProblemsText(const kova::Search &search) {
  std::string text;
  for (const kova::Message &problem : search.loadProblems()) {
    const std::size_t first = problem.text.find_first_not_of("\r\n ");
    if (first == std::string::npos) continue;
    const std::size_t last = problem.text.find_last_not_of("\r\n ");
    text += "\n  " + problem.text.substr(first, last - first + 1);
  }
  return text;
}

// The page's directory: --www, else the installation's share/kova/www (beside the program,
// then the configured prefix), else the build tree's www directory; the first that holds
// index.html. Empty: the page is not built (also when --www names a directory without it).
std::string findWwwRoot(const ServeOptions &options, std::string *problem) {
  std::vector<fs::path> candidates;
  if (!options.wwwDir.empty()) {
    std::error_code error;
    if (!fs::is_directory(options.wwwDir, error)) {
      *problem = "--www: '" + options.wwwDir + "' is not a directory";
      return "";
    }
    candidates.push_back(fs::absolute(options.wwwDir));
  } else {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
      candidates.push_back(exe.parent_path().parent_path() / KOVA_DATADIR_RELATIVE / "www");
    }
    candidates.push_back(fs::path(KOVA_DATADIR_INSTALLED) / "www");
    candidates.push_back(KOVA_WWW_BUILD_DIR);
  }
  for (const fs::path &dir : candidates) {
    std::error_code error;
    if (fs::is_regular_file(dir / "index.html", error)) {
      char real[PATH_MAX];
      if (realpath(dir.c_str(), real) != nullptr) return real;
    }
  }
  return "";
}

}  // namespace

int runServe(int argc, char **argv, const std::string &defaultDataDir) {
  ServeContext context;
  std::string error;
  switch (parseServeArgs(argc, argv, &context.options, &error)) {
    case ServeArgsOutcome::kHelp:
      printServeHelp(stdout);
      if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram,
                     std::strerror(errno));
        return 1;
      }
      return 0;
    case ServeArgsOutcome::kBadUsage:
      std::fprintf(stderr, "%s: %s\nTry '%s serve --help' for more information.\n", kProgram,
                   error.c_str(), kProgram);
      return 2;
    case ServeArgsOutcome::kRun:
      break;
  }
  const ServeOptions &options = context.options;

  // The data as the command line finds them: --data or the default lookup, relative to the
  // working directory; the leap-second table from NDCFILES when it is set and not empty.
  std::error_code pathError;
  const fs::path dataDir =
      fs::absolute(options.dataDir.empty() ? defaultDataDir : options.dataDir, pathError)
          .lexically_normal();
  if (pathError || !fs::is_directory(dataDir, pathError)) {
    std::fprintf(stderr, "%s: serve: cannot use the data directory '%s': %s\n", kProgram,
                 dataDir.c_str(), pathError ? pathError.message().c_str() : "not a directory");
    return 1;
  }
  const char *ndc = std::getenv("NDCFILES");
  const fs::path leapDir =
      (ndc == nullptr || *ndc == '\0') ? dataDir : fs::absolute(ndc, pathError);
  kova::DataPaths paths;
  paths.dataDir = dataDir.string();
  paths.leapSecondFile = (leapDir / "leapsec.dat").string();
  context.dataDir = paths.dataDir;
  context.search = kova::Search::open(paths);
  const std::string problems = loadProblemsText(*context.search);
  if (!problems.empty()) {
    std::fprintf(stderr,
                 "%s: serve: the data in '%s' (leap seconds from '%s') cannot be "
                 "used:%s\n",
                 kProgram, paths.dataDir.c_str(), paths.leapSecondFile.c_str(), problems.c_str());
    return 1;
  }
  std::vector<std::string> landDirs = {paths.dataDir};
  for (const fs::path &dir : installedDataDirs()) landDirs.push_back(dir.string());
  std::string landNotice;
  const MapLand land = loadMapLand(landDirs, &landNotice);
  context.land = &land;
  if (!landNotice.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, landNotice.c_str());

  context.wwwRoot = findWwwRoot(options, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: serve: %s\n", kProgram, error.c_str());
    return 1;
  }

  // Before any thread exists: the stop signals are taken by the signal thread only.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  const std::size_t threads = options.threads > 0
                                  ? static_cast<std::size_t>(options.threads)
                                  : std::max<std::size_t>(4, std::thread::hardware_concurrency());
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // As many queries at once as requests, and as many again waiting: room for the queries
  // that went over the time limit and still run.
  QueryPool pool(threads, threads);
  context.pool = &pool;
  server.set_payload_max_length(static_cast<std::size_t>(options.maxBodyKb) * 1024);
  server.set_read_timeout(kReadTimeoutS, 0);
  server.set_write_timeout(kWriteTimeoutS, 0);
  server.set_keep_alive_timeout(kKeepAliveTimeoutS);
  server.set_keep_alive_max_count(kKeepAliveMaxCount);
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  // httplib's own socket options add SO_REUSEPORT, which would let a second server bind
  // the same port and take a share of its connections; SO_REUSEADDR alone lets a restarted
  // server rebind at once and still refuses a port that is in use.
  server.set_socket_options([](int sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  server.Get("/api/health", [&context](const httplib::Request &req, httplib::Response &res) {
    setBody(req, res, healthBody(context), "application/json", "no-store");
  });
  server.Get("/api/passes", [&context](const httplib::Request &req, httplib::Response &res) {
    answer(req, res, runQuery(context, QueryRoute::kPasses, req));
  });
  server.Get("/api/map\\.svg", [&context](const httplib::Request &req, httplib::Response &res) {
    answer(req, res, runQuery(context, QueryRoute::kMap, req));
  });
  server.Get("/api/coverage", [&context](const httplib::Request &req, httplib::Response &res) {
    answer(req, res, runQuery(context, QueryRoute::kCoverage, req));
  });
  server.Post("/api/sites", [&context](const httplib::Request &req, httplib::Response &res) {
    answer(req, res, runQuery(context, QueryRoute::kSites, req));
  });
  // The API's paths asked with the other method.
  server.Get("/api/sites", [](const httplib::Request &, httplib::Response &res) {
    res.set_header("Allow", "POST");
    setError(res, 405, "POST the sites CSV as the request's body to /api/sites");
  });
  server.Post("/api/(passes|map\\.svg|coverage|health)",
              [](const httplib::Request &req, httplib::Response &res) {
                res.set_header("Allow", "GET, HEAD");
                setError(res, 405, req.path + " answers GET");
              });
  server.Get("/api/.*", [](const httplib::Request &req, httplib::Response &res) {
    setError(res, 404, "not found: " + req.path);
  });
  server.Get("/.*", [&context](const httplib::Request &req, httplib::Response &res) {
    serveFile(context, req, res);
  });
  server.set_error_handler([&options](const httplib::Request &req, httplib::Response &res) {
    if (!res.body.empty()) return;
    if (res.status == 404) {
      setError(res, res.status, "not found: " + req.path);
    } else if (res.status == 413) {
      setError(res, res.status,
               "the request body is larger than " + std::to_string(options.maxBodyKb) +
                   " KiB, this server's limit");
    } else {
      setError(res, res.status, reasonText(res.status));
    }
  });
  server.set_exception_handler(
      [](const httplib::Request &, httplib::Response &res, std::exception_ptr thrown) {
        std::string what = "internal error";
        try {
          std::rethrow_exception(thrown);
        } catch (const std::exception &e) {
          what += std::string(": ") + e.what();
        } catch (...) {
        }
        setError(res, 500, what);
      });

  int port = options.port;
  bool bound = false;
  if (port == 0) {
    port = server.bind_to_any_port(options.host);
    bound = port > 0;
  } else {
    bound = server.bind_to_port(options.host, port);
  }
  if (!bound) {
    const int cause = errno;
    std::fprintf(stderr, "%s: serve: cannot listen on %s port %d%s%s\n", kProgram,
                 options.host.c_str(), options.port, cause != 0 ? ": " : "",
                 cause != 0 ? std::strerror(cause) : "");
    return 1;
  }

  std::atomic<bool> listening{true};
  std::atomic<bool> stoppedBySignal{false};
  std::thread signalThread([&] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    if (!listening.load()) return;  // the server ended by itself and woke this thread
    stoppedBySignal = true;
    while (!server.is_running() && listening.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server.stop();
  });

  const bool ipv6 = options.host.find(':') != std::string::npos;
  const bool loopback = options.host == "localhost" || options.host == "::1" ||
                        options.host.compare(0, 4, "127.") == 0;
  if (!loopback) {
    std::fprintf(stderr,
                 "%s: warning: listening on %s, not on this machine's loopback address: the "
                 "planner can be reached from the network\n",
                 kProgram, options.host.c_str());
  }
  std::fprintf(stderr, "%s: data from %s\n", kProgram, context.dataDir.c_str());
  if (context.wwwRoot.empty()) {
    std::fprintf(stderr, "%s: the page is not built; / says so (the API answers)\n", kProgram);
  } else {
    std::fprintf(stderr, "%s: page from %s\n", kProgram, context.wwwRoot.c_str());
  }
  std::printf("%s: serving on http://%s%s%s:%d/\n", kProgram, ipv6 ? "[" : "", options.host.c_str(),
              ipv6 ? "]" : "", port);
  std::fflush(stdout);
  std::fflush(stderr);

  const bool listened = server.listen_after_bind();
  listening = false;
  if (!stoppedBySignal.load()) {
    kill(getpid(), SIGTERM);  // blocked everywhere: wakes the signal thread's sigwait
  }
  signalThread.join();
  if (stoppedBySignal.load()) {
    std::fprintf(stderr, "%s: stopped\n", kProgram);
    return 0;
  }
  std::fprintf(stderr, "%s: serve: the server stopped unexpectedly%s\n", kProgram,
               listened ? "" : " (cannot accept connections)");
  return 1;
}
