// runServe: `overflights serve`, the planner's web server.
//
// Given:    argc, argv      the arguments from "serve" on (see printServeHelp)
//           defaultDataDir  the data directory the command line uses without --data
// Returned: the exit status: 0 once stopped by SIGINT or SIGTERM; 1 when it cannot start
//           (the data cannot be used, --www not a directory, the address cannot be listened
//           on); 2 on bad usage; after a message on standard error
// Notes:    Data: one kova::Search, opened at start on the data the command line would use
//           (--data or the default lookup; leap seconds from NDCFILES or the data directory)
//           and shared by every request; its load problems, if any, stop the start with
//           their messages. The maps' land outlines are read once too. A SOURCE_DATE_EPOCH
//           that the calendars cannot use is said once, here (then unset: the calendars
//           take the clock's time, as they would with the warning).
//           On start it prints "overflights: serving on http://HOST:PORT/" on standard
//           output (flushed, the port the system chose for --port 0), and on standard error
//           where the data and the page come from, and a warning when HOST is not a
//           loopback address (read from the address bound, not from its text).
//           HTTP: HttpServer (libmicrohttpd on one event loop) with the routes of
//           ServeHandler; the queries run on a QueryPool of --threads slots, with eight times
//           as many waiting at most and as many spare threads as slots for the queries given up on; the
//           bounds are HttpLimits' defaults with --max-body and --time-limit; Host headers
//           are checked (hostRuleFor) when the address is a loopback one. The connection
//           cap is lowered to what the descriptor limit allows (raised to its hard limit
//           first when lower).
//           Signals: SIGINT and SIGTERM are blocked in every thread and taken by one thread
//           with sigwait, which stops the loop from there (no handler runs in signal
//           context); requests in progress get 5 s to end, then their queries are given up
//           (503); queries given up on that still run 2 s later are not waited for (the
//           process ends without them). SIGPIPE is ignored: a client that goes away is a
//           write error.
// Calls:    parseServeArgs, kova::Search::open, kova_io::shippedDataDirs, loadMapLand, kova::icsTimestamp,
//           openListenSocket, hostRuleFor, isLoopbackAddress, ServeHandler, QueryPool,
//           HttpServer.
#include <arpa/inet.h>
#include <limits.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "HttpServer.h"
#include "QueryPool.h"
#include "ServeHandler.h"
#include "data_dirs.h"
#include "serve.h"

namespace fs = std::filesystem;

namespace {

const char *const kProgram = "overflights";

// Descriptors the server needs beside its connections (data files, the loop's own, stdio).
constexpr rlim_t kSpareDescriptors = 64;

// The connection cap within the descriptor limit, raised to its hard limit when needed.
unsigned connectionCap(unsigned wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  const rlim_t needed = wanted + kSpareDescriptors;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return wanted;
  return limit.rlim_cur > 2 * kSpareDescriptors
             ? static_cast<unsigned>(limit.rlim_cur - kSpareDescriptors)
             : static_cast<unsigned>(limit.rlim_cur / 2);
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
  for (const std::string &dir : kova_io::shippedDataDirs(true)) landDirs.push_back(dir);
  std::string landNotice;
  const MapLand land = loadMapLand(landDirs, &landNotice);
  context.land = &land;
  if (!landNotice.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, landNotice.c_str());

  context.wwwRoot = findWwwRoot(options, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: serve: %s\n", kProgram, error.c_str());
    return 1;
  }

  // A SOURCE_DATE_EPOCH that is not usable is said once, here, and then forgotten, so that
  // the calendars' DTSTAMPs take the time of each request without a warning each.
  std::string epochWarning;
  kova::icsTimestamp(&epochWarning);
  if (!epochWarning.empty()) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, epochWarning.c_str());
    unsetenv("SOURCE_DATE_EPOCH");
  }

  sockaddr_storage bound{};
  const int listenFd = openListenSocket(options.host, options.port, &bound, &error);
  if (listenFd < 0) {
    std::fprintf(stderr, "%s: serve: %s\n", kProgram, error.c_str());
    return 1;
  }
  const sockaddr *boundAddress = reinterpret_cast<const sockaddr *>(&bound);
  const int port =
      ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6 *>(&bound)->sin6_port
                                        : reinterpret_cast<const sockaddr_in *>(&bound)->sin_port);

  // Before any thread exists: the stop signals are taken by the signal thread only.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const std::size_t slots = options.threads > 0
                                ? static_cast<std::size_t>(options.threads)
                                : std::max<std::size_t>(4, std::thread::hardware_concurrency());
  HttpLimits limits;
  limits.maxBody = static_cast<std::size_t>(options.maxBodyKb) * 1024;
  limits.timeLimit = std::chrono::seconds(options.timeLimit);
  limits.maxConnections = connectionCap(limits.maxConnections);

  ServeHandler handler(context);
  // Eight times as many queries waiting as running, and as many spare threads as slots for
  // the queries given up on that have not stopped yet.
  QueryPool pool(slots, 8 * slots, slots);
  {
    HttpServer server(handler, pool, limits, hostRuleFor(options.host, boundAddress, port));
    if (!server.start(listenFd, &error)) {
      std::fprintf(stderr, "%s: serve: %s\n", kProgram, error.c_str());
      return 1;
    }

    std::thread signalThread([&] {
      int signalNumber = 0;
      sigwait(&stopSignals, &signalNumber);
      server.stop();
    });

    const bool ipv6 = bound.ss_family == AF_INET6;
    if (!isLoopbackAddress(boundAddress)) {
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
    std::printf("%s: serving on http://%s%s%s:%d/\n", kProgram,
                ipv6 && options.host.find(':') != std::string::npos ? "[" : "",
                options.host.c_str(),
                ipv6 && options.host.find(':') != std::string::npos ? "]" : "", port);
    std::fflush(stdout);
    std::fflush(stderr);

    server.run();
    signalThread.join();
  }
  // A query given up on goes on until it looks at its stop flag: one that does not within
  // a moment is not waited for (its answer would be dropped anyway).
  if (!pool.waitIdle(std::chrono::seconds(2))) {
    std::fprintf(stderr, "%s: stopped (not waiting for the queries given up on)\n", kProgram);
    std::fflush(stderr);
    _exit(0);
  }
  std::fprintf(stderr, "%s: stopped\n", kProgram);
  return 0;
}
