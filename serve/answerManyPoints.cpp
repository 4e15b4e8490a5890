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
//           writes to --map), their Content-Type and, for csv, ics, kml, geotiff (image/tiff,
//           .tif) and netcdf (application/x-netcdf, .nc), a file name; the range warnings
//           of the dates (dateRangeWarnings) and the conditions in words (conditionsText),
//           which the command line writes on standard error, known before the run and so
//           in a streamed answer's head too;
//           400 with the command line's message for bad parameters or a bad site list
//           ("--sites (the request body): line L, ..."); 422 above --max-days, --max-sites
//           or --max-cells, and with the run's message when it fails; 501 for geotiff or
//           netcdf when this build has no GDAL or netCDF (gisFormatAvailable's reason).
// Notes:    Parameters: kCoverage region, cell, start, stop, radius, format (json when
//           absent: json, geojson, csv, kml, geotiff
//           or netcdf: the grid's file made in memory, geoTiffBytes, netcdfBytes), figure (--map-figure); kSites start, stop,
//           radius, stats (a flag), format (json when absent), tz; kMap region, cell, start,
//           stop, radius, figure. Each is the option of the command line of that name, read
//           and validated by the planning library (readApiOptions). The list of kSites is
//           read by the command line's reader of a sites file (kova::parseSitesCsv).
//           The run is kova::runPlan on the shared Search with one thread (the server's
//           parallelism is its requests), stopped at the server's time limit; its failure
//           code decides an error's status (failedAnswer). The answer is written in memory by
//           the command line's writers (kova::PlanWriter), and the heat map drawn from the run's
//           cells (regionHeatMap), so that both are the command line's byte for byte. The
//           run's messages (the notices, the count of points beyond the swath's reach) are
//           the command line's standard error and are not part of the answer.
// Calls:    readApiOptions, kova::parseSitesCsv, kova::makeRegionGrid, serverRunControl,
//           kova::runPlan,
//           kova::dateRangeWarnings, kova::conditionsText,
//           kova::PlanWriter, regionHeatMap, failedAnswer, labelAnswer,
//           kova::gisFormatAvailable, kova::geoTiffBytes, kova::netcdfBytes.

#include "serve.h"

namespace {

// The calendar's DTSTAMP; an unusable SOURCE_DATE_EPOCH is only the command line's to report.
std::string calendarStamp() {
  std::string ignored;
  return kova::icsTimestamp(&ignored);
}

const RouteParams kCoverageParams = {{"region", "cell", "start", "stop", "radius", "format",
                                      "figure", "segment", "lmst", "ut", "sun-above", "sun-below"},
                                     {},
                                     {{"figure", "map-figure"}}};
const RouteParams kSitesParams = {{"start", "stop", "radius", "stats", "format", "tz", "segment",
                                   "lmst", "ut", "sun-above", "sun-below", "remind"},
                                  {"stats"},
                                  {}};
const RouteParams kHeatMapParams = {{"region", "cell", "start", "stop", "radius", "figure",
                                     "segment", "lmst", "ut", "sun-above", "sun-below"},
                                    {},
                                    {{"figure", "map-figure"}}};

// The bytes a streamed answer gathers before it hands them over.
constexpr std::size_t kPiece = 64 * 1024;

bool gridFormat(kova::PlanFormat format) {
  return format == kova::PlanFormat::kGeotiff || format == kova::PlanFormat::kNetcdf;
}

// The region's figures as GeoTIFF or NetCDF bytes; false with *error.
bool gridFileBytes(const kova::FigureGrid &grid, kova::PlanFormat format, std::string *bytes,
                   std::string *error) {
  kova::GisStatus made{kova::GisCode::kLibraryFailed, ""};
#if KOVA_HAVE_GEOTIFF
  if (format == kova::PlanFormat::kGeotiff) made = kova::geoTiffBytes(grid, bytes);
#endif
#if KOVA_HAVE_NETCDF
  if (format == kova::PlanFormat::kNetcdf) made = kova::netcdfBytes(grid, bytes);
#endif
  (void)grid;
  (void)bytes;
  (void)format;
  *error = made.message;
  return made.ok();
}

}  // namespace

QueryAnswer answerManyPoints(const ServeContext &context, QueryRoute route,
                             const QueryParams &params, const std::string &body,
                             const std::atomic<bool> *stop, const AnswerStream *stream) {
  const RouteParams &known = route == QueryRoute::kSites      ? kSitesParams
                             : route == QueryRoute::kCoverage ? kCoverageParams
                                                              : kHeatMapParams;
  // Without region the command line would read a point query and miss its --lat and --lon.
  bool regionGiven = false;
  for (const auto &param : params) regionGiven = regionGiven || param.first == "region";
  if (route != QueryRoute::kSites && !regionGiven) {
    return errorAnswer(400, "missing --region");
  }

  std::vector<kova::PlanOption> extra;
  if (route == QueryRoute::kSites) {
    extra.push_back({"sites", std::string("(the request body)")});
  } else if (route == QueryRoute::kMap) {
    extra.push_back({"map", std::string("(the answer)")});
    extra.push_back({"format", std::string("csv")});  // the run's output is not the answer
  }
  kova::PlanRequest request;
  std::string error;
  int status = 400;
  if (!readApiOptions(params, known, extra, context.options.maxDays, &request, &status, &error)) {
    return errorAnswer(status, error);
  }
  request.threads = 1;
  const kova::PlanFormat asked = kova::planFormat(request);
  std::string unavailable;
  if (gridFormat(asked) &&
      !kova::gisFormatAvailable(asked == kova::PlanFormat::kGeotiff ? "geotiff" : "netcdf",
                                &unavailable)) {
    return errorAnswer(501, unavailable);
  }

  if (route == QueryRoute::kSites) {
    std::vector<kova::Site> sites;
    if (!kova::parseSitesCsv(body, request.radius, &sites, &error)) {
      return errorAnswer(400, "--sites (the request body): " + error);
    }
    if (sites.size() > static_cast<std::size_t>(context.options.maxSites)) {
      return errorAnswer(422, "the list holds " + std::to_string(sites.size()) +
                                  " sites; this server answers at most " +
                                  std::to_string(context.options.maxSites) + " in one query");
    }
    request.sites = std::move(sites);
  } else {
    kova::RegionGrid grid;
    if (!kova::makeRegionGrid(*request.region, *request.cellDeg, &grid, &error)) {
      return errorAnswer(400, error);
    }
    if (grid.cells() > context.options.maxCells) {
      return errorAnswer(422, "the region with --cell " + kova::shortestReal(grid.cellDeg) +
                                  " makes " + std::to_string(grid.cells()) +
                                  " cells; this server answers at most " +
                                  std::to_string(context.options.maxCells) + " in one query");
    }
  }

  const kova::RunControl control = serverRunControl(context, stop);
  const kova::PlanFormat format = kova::planFormat(request);
  kova::PlanWriter writer(request, context.search->model(),
                          format == kova::PlanFormat::kIcs ? calendarStamp() : std::string());
  const std::string stem =
      std::string(route == QueryRoute::kSites ? "kova-sites-" : "kova-coverage-") +
      kova::isoDateText(*request.start) + "-" + kova::isoDateText(*request.stop);
  QueryAnswer reply;
  reply.status = 200;
  if (route != QueryRoute::kMap) labelAnswer(format, stem, &reply);
  // The range warnings depend on the dates alone and the conditions on the request: a
  // streamed head carries them before the first point is searched.
  reply.warnings = kova::dateRangeWarnings(*context.search, *request.start, *request.stop);
  reply.conditions = kova::conditionsText(request.conditions);
  // A grid file (GeoTIFF, NetCDF) is made whole at the end: it is not streamed.
  const bool streaming = stream != nullptr && route != QueryRoute::kMap && !gridFormat(format);
  bool started = false;
  bool taken = true;  // the stream takes more
  // Streamed, the bytes wait in reply.body until a piece is full; the head goes out with
  // the first point, so that a run refused before it still gets its error status.
  const auto flush = [&](std::size_t atLeast) {
    if (!streaming || !taken || reply.body.size() < atLeast) return;
    std::string piece;
    piece.swap(reply.body);
    taken = stream->send(std::move(piece));
    reply.body.reserve(kPiece + kPiece / 4);
  };
  const auto start = [&] {
    started = true;
    if (streaming) taken = stream->begin(reply);
    reply.body += writer.head();
  };
  const kova::PlanResult result =
      kova::runPlan(*context.search, request, control, [&](const kova::PlanPoint &point) {
        if (!taken) return;
        if (!started) start();
        reply.body += writer.point(point);
        flush(kPiece);
      });
  const QueryAnswer failed = failedAnswer(context, result);
  if (failed.status != 200) {
    if (streaming && started) reply.status = 0;
    return streaming && started ? reply : failed;
  }
  if (!started) start();
  if (streaming && !taken) {
    reply.status = 0;
    return reply;
  }
  reply.body += writer.tail();
  if (streaming) {
    flush(1);
    if (!taken) reply.status = 0;
    reply.body.clear();
    return reply;
  }
  if (gridFormat(format) && route == QueryRoute::kCoverage &&
      !gridFileBytes(writer.figureGrid(), format, &reply.body, &error)) {
    return errorAnswer(500, error);
  }

  reply.status = 200;
  if (stream != nullptr && route != QueryRoute::kMap) {
    // A grid file, made whole: handed to the stream as its head and one body.
    if (!stream->begin(reply) || !stream->send(std::move(reply.body))) reply.status = 0;
    reply.body.clear();
    return reply;
  }
  if (route == QueryRoute::kMap) {
    reply.body = kova::regionHeatMap(request, writer.heatCells(), context.land);
    reply.contentType = "image/svg+xml";
    return reply;
  }
  return reply;
}
