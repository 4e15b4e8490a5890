// answerManyPoints: the API's many-point queries, answered as the command line's --sites and
// --region runs.
//
// Given:    context  the server's settings (the Search, the maps' land, the limits)
//           route    kCoverage (GET /api/coverage: --region), kSites (POST /api/sites:
//                    --sites, the list being the request's body), kMap (GET /api/map.svg
//                    with region=: the region's heat map of --map)
//           params   the request's query parameters, in their order
//           body     kSites: the sites CSV, as a --sites file holds it
// Returned: 200 with the bytes overflights writes for the same run (for kMap the heat map it
//           writes to --map), their Content-Type and, for csv, ics and kml, a file name;
//           400 with the command line's message for bad parameters or a bad site list
//           ("--sites (the request body): line L, ..."); 422 above --max-days, --max-sites
//           or --max-cells, and with the run's message when it fails.
// Notes:    Parameters: kCoverage region, cell, start, stop, radius, format (json when
//           absent: json, geojson, csv or kml), figure (--map-figure); kSites start, stop,
//           radius, stats (a flag), format (json when absent), tz; kMap region, cell, start,
//           stop, radius, figure. Each is the option of the command line of that name and
//           read by its parser (readApiOptions). The list of kSites is read by the command
//           line's reader of a sites file (parseSitesCsv).
//           The run is runManyPoints on the shared Search with one thread: the server's
//           parallelism is its requests. Its output goes into memory; its messages (the
//           notices, the count of points beyond the swath's reach) are the command line's
//           standard error and are not part of the answer. The heat map is drawn by the
//           same routine into a scratch file of the server's own (a directory made for the
//           one request, mode 0700, removed afterwards), so that it is the command line's
//           byte for byte.
// Calls:    readApiOptions, openTimeZone, parseSitesCsv, makeRegionGrid, runManyPoints,
//           labelAnswer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "serve.h"
#include "sites.h"

namespace {

const RouteParams kCoverageParams = {
    {"region", "cell", "start", "stop", "radius", "format", "figure"},
    {},
    {{"figure", "map-figure"}}};
const RouteParams kSitesParams = {
    {"start", "stop", "radius", "stats", "format", "tz"}, {"stats"}, {}};
const RouteParams kHeatMapParams = {
    {"region", "cell", "start", "stop", "radius", "figure"}, {}, {{"figure", "map-figure"}}};

QueryAnswer failure(int status, const std::string &message) {
  QueryAnswer reply;
  reply.status = status;
  reply.body = message;
  return reply;
}

// A directory of the request's own for the heat map, removed with its file at the end.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kova-serve-XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr) path = pattern;
  }
  ~ScratchDir() {
    if (path.empty()) return;
    unlink((path + "/map.svg").c_str());
    rmdir(path.c_str());
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
};

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of("\r\n ");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of("\r\n ");
  return text.substr(first, last - first + 1);
}

}  // namespace

QueryAnswer answerManyPoints(const ServeContext &context, QueryRoute route,
                             const QueryParams &params, const std::string &body) {
  const RouteParams &known = route == QueryRoute::kSites      ? kSitesParams
                             : route == QueryRoute::kCoverage ? kCoverageParams
                                                              : kHeatMapParams;
  // Without region the command line would read a point query and miss its --lat and --lon.
  bool regionGiven = false;
  for (const auto &param : params) regionGiven = regionGiven || param.first == "region";
  if (route != QueryRoute::kSites && !regionGiven) {
    return failure(400, "missing --region");
  }

  std::unique_ptr<ScratchDir> scratch;
  std::vector<std::string> extra;
  if (route == QueryRoute::kSites) {
    extra.push_back("--sites=(the request body)");
  } else if (route == QueryRoute::kMap) {
    scratch = std::make_unique<ScratchDir>();
    if (scratch->path.empty()) return failure(500, "cannot make a scratch directory");
    extra.push_back("--map=" + scratch->path + "/map.svg");
    extra.push_back("--format=csv");  // the run's output is not the answer: the map is
  }
  PlannerOptions options;
  std::string error;
  int status = 400;
  if (!readApiOptions(params, known, extra, context.options.maxDays, &options, &status, &error)) {
    return failure(status, error);
  }
  options.threads = 1;
  if (!options.timeZone.empty()) {
    // The run looks the zone up itself; opened here first, it is only read there.
    if (openTimeZone(options.timeZone, &error) == nullptr) return failure(400, error);
  }

  std::vector<Site> sites;
  if (route == QueryRoute::kSites) {
    if (!parseSitesCsv(body, options.radiusGiven, options.radius, &sites, &error)) {
      return failure(400, "--sites (the request body): " + error);
    }
    if (sites.size() > static_cast<std::size_t>(context.options.maxSites)) {
      return failure(422, "the list holds " + std::to_string(sites.size()) +
                              " sites; this server answers at most " +
                              std::to_string(context.options.maxSites) + " in one query");
    }
  } else {
    RegionGrid grid;
    const double *b = options.regionBounds;
    if (!makeRegionGrid(b[0], b[1], b[2], b[3], options.cellDeg, &grid, &error)) {
      return failure(400, error);
    }
    if (grid.cells() > context.options.maxCells) {
      return failure(422, "the region with --cell " + shortestReal(grid.cellDeg) + " makes " +
                              std::to_string(grid.cells()) +
                              " cells; this server answers at most " +
                              std::to_string(context.options.maxCells) + " in one query");
    }
  }

  char *outBytes = nullptr;
  std::size_t outSize = 0;
  char *errBytes = nullptr;
  std::size_t errSize = 0;
  std::FILE *out = open_memstream(&outBytes, &outSize);
  std::FILE *err = open_memstream(&errBytes, &errSize);
  int ran = 1;
  bool written = false;
  if (out != nullptr && err != nullptr) {
    ran = runManyPoints(options, sites, context.search, options.mapFile, context.land, out, err);
    written = std::fflush(out) == 0 && !std::ferror(out) && std::fflush(err) == 0;
  }
  QueryAnswer reply;
  std::string messages;
  if (out != nullptr) std::fclose(out);
  if (err != nullptr) std::fclose(err);
  if (written) {
    reply.body.assign(outBytes, outSize);
    messages.assign(errBytes, errSize);
  }
  std::free(outBytes);
  std::free(errBytes);
  if (!written) return failure(500, "cannot hold the answer in memory");
  if (ran != 0) {
    const std::string message = trimmed(messages);
    return failure(422, message.empty() ? "the run failed" : message);
  }

  reply.status = 200;
  if (route == QueryRoute::kMap) {
    std::ifstream in(options.mapFile, std::ios::binary);
    std::ostringstream map;
    map << in.rdbuf();
    if (!in.good() && !in.eof()) return failure(500, "cannot read the heat map back");
    reply.body = map.str();
    reply.contentType = "image/svg+xml";
    return reply;
  }
  const std::string stem =
      std::string(route == QueryRoute::kSites ? "kova-sites-" : "kova-coverage-") +
      isoDateText(options.start) + "-" + isoDateText(options.stop);
  labelAnswer(options.format, stem, &reply);
  return reply;
}
