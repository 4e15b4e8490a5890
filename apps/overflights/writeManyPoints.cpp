// writeManyPoints: a sites run or a region run, written as it is searched.
//
// Given:    request  the run: dates, --radius, the sites or --region/--cell, --stats,
//                    --format, --map, --map-figure, --threads, --shard
//           search   the search, opened once for the whole run
//           mapPath  --map as a path (empty: none; a region run's heat map)
//           land     the land outlines for the heat map (may be null)
//           out      where the output goes (standard output)
//           err      where the messages go (standard error)
// Returned: (function) 0 when every point was searched and written; 1 after a message on err
//                    when a search ends with an error other than a point beyond the swath's
//                    reach, or the map cannot be written; 2 when --map-width makes a PNG
//                    map too high to draw
// Notes:    The run is kova::runPlan's chunked form: its points come in order, as soon as
//           each is searched, and each is written as it comes, so that memory does not grow
//           with the run and the output is the same for every number of threads. The head
//           of the output is written only once the first point has been searched, so that a
//           run failing at once leaves the output empty.
//           A point the swath never reaches has no passes: its figures are zero and empty,
//           its text report says 0 overflights, and one line on err, at the end, counts such
//           points (the run's notice). The search's other messages (the mission-start
//           notices, the parameter file's warnings) are written on err, each different text
//           once, when the first point that gave it is written (PlanPoint::newMessages);
//           with --format text each site's report carries them instead, where the finder
//           prints them. A failed run writes its search's messages and the run's own text
//           (the leap-second table's hint naming the file, a crossing that does not
//           convert) on err.
//           kml: a sites run writes a Folder per site (kmlSiteFolder); a region run colours
//           each cell by --map-figure between the smallest and largest value of the run
//           (kmlRegionDocument), so its document is written once every cell is searched. With
//           --map a region run also writes the heat map of --map-figure (svgHeatMap) to the
//           file, after the output (as PNG for a .png name: writeMapFile).
//           geotiff, netcdf: nothing on out; once every cell is searched the grid of their
//           figures (PlanWriter::figureGrid) is written to outputPath (writeGeoTiff,
//           writeNetcdf, atomically).
//           A progress bar is drawn on err when err is a terminal and the run lasts more
//           than a second (ProgressMeter).
// Calls:    kova::runPlan, ProgressMeter, PlanWriter, regionHeatMap, writeMapFile,
//           kova::writeGeoTiff, kova::writeNetcdf.
#include <unistd.h>

#include "overflights.h"

namespace {

// The region's figures as --format geotiff or netcdf, at path.
kova::GisStatus writeGridFile(const kova::FigureGrid &grid, kova::PlanFormat format,
                              const std::string &path) {
  std::string why;
#if KOVA_HAVE_GEOTIFF
  if (format == kova::PlanFormat::kGeotiff) return kova::writeGeoTiff(grid, path);
#endif
#if KOVA_HAVE_NETCDF
  if (format == kova::PlanFormat::kNetcdf) return kova::writeNetcdf(grid, path);
#endif
  (void)grid;  // a build without GDAL or netCDF: the format was refused before the run
  (void)path;
  kova::gisFormatAvailable(format == kova::PlanFormat::kGeotiff ? "geotiff" : "netcdf", &why);
  return kova::GisStatus{kova::GisCode::kLibraryFailed, why};
}

}  // namespace

int writeManyPoints(const kova::PlanRequest &request, const kova::Search &search,
                    const std::string &mapPath, const kova::MapLand *land, std::FILE *out,
                    std::FILE *err, const std::string &outputPath) {
  const bool text = kova::planFormat(request) == kova::PlanFormat::kText;
  const std::string dtstamp =
      kova::planFormat(request) == kova::PlanFormat::kIcs ? calendarTimestamp() : std::string();
  kova::PlanWriter writer(request, search.model(), dtstamp);
  const auto put = [out](const std::string &bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
  };

  // The meter needs the shard's size before the first point comes.
  std::int64_t total = 0;
  {
    kova::RegionGrid grid;
    std::string ignored;
    if (request.region) kova::makeRegionGrid(*request.region, *request.cellDeg, &grid, &ignored);
    const std::int64_t points =
        request.region ? grid.cells() : static_cast<std::int64_t>(request.sites->size());
    std::int64_t first = 0;
    std::int64_t last = 0;
    const kova::Shard shard = kova::planShard(request);
    kova::shardRange(points, shard.index, shard.count, &first, &last);
    total = last - first;
  }
  ProgressMeter progress(err, isatty(fileno(err)) == 1, total);
  std::int64_t done = 0;
  const auto consume = [&](const kova::PlanPoint &point) {
    if (done == 0) put(writer.head());
    if (!text) {
      std::string messages;
      for (const std::string &m : point.newMessages) messages += m;
      if (!messages.empty()) {
        progress.finish();
        std::fputs(messages.c_str(), err);
      }
    }
    put(writer.point(point));
    progress.update(++done);
  };
  // A sites run's pieces are made on the search's threads (the writer then writes them as
  // they come), so that formatting many sites' passes is not one thread's work.
  kova::RunControl control;
  if (writer.piecesAhead()) {
    control.prepare = [&writer](kova::PlanPoint &point) {
      point.prepared = writer.pieceAhead(point);
    };
  }
  const kova::PlanResult result = kova::runPlan(search, request, control, consume);
  progress.finish();
  if (!result.ok()) {
    std::fflush(out);
    for (const kova::Message &m : result.failedSearch) std::fputs(m.text.c_str(), err);
    if (!result.failureText.empty()) {
      std::fprintf(err, "overflights: %s\n", result.failureText.c_str());
    }
    return 1;
  }
  if (done == 0) put(writer.head());
  put(writer.tail());
  for (const std::string &notice : result.notices) {
    std::fprintf(err, "overflights: %s\n", notice.c_str());
  }
  for (const std::string &warning : result.warnings) {
    std::fprintf(err, "overflights: warning: %s\n", warning.c_str());
  }
  if (!result.conditions.empty()) {
    std::fprintf(err, "overflights: conditions: %s\n", result.conditions.c_str());
  }
  const kova::PlanFormat format = kova::planFormat(request);
  if (format == kova::PlanFormat::kGeotiff || format == kova::PlanFormat::kNetcdf) {
    const kova::GisStatus written = writeGridFile(writer.figureGrid(), format, outputPath);
    if (!written.ok()) {
      std::fflush(out);
      std::fprintf(err, "overflights: cannot write '%s': %s\n", outputPath.c_str(),
                   written.message.c_str());
      return 1;
    }
  }
  if (request.region && !mapPath.empty()) {
    std::string mapError;
    const MapWriteOutcome written = writeMapFile(
        request, mapPath, kova::regionHeatMap(request, writer.heatCells(), land), &mapError);
    if (written != MapWriteOutcome::kWritten) {
      std::fflush(out);
      std::fprintf(err, "overflights: %s\n", mapError.c_str());
      return written == MapWriteOutcome::kBadWidth ? 2 : 1;
    }
  }
  return 0;
}
