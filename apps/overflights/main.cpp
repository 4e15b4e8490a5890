// main (overflights): the planner's front end to the overflight search.
//
// Given:    the options of printOverflightsHelp (--start, --stop, --lat, --lon, --radius,
//           --band, --data, --format, --map, --map-figure, --tz, --sites, --stats, --region,
//           --cell, --threads, --shard, --area, --curve, --map-width, --help, --version);
//           the environment variable NDCFILES (optional); or "serve" and its options,
//           handed to runServe; or "matchups" and its options (parseMatchupsArgs,
//           runMatchupsCommand)
// Returned: on standard output the run in the chosen format; with --map, the map in the
//           named file (SVG, or a PNG picture --map-width pixels wide for a .png name; a
//           link followed; a FIFO or a device written directly; "-" standard output, the
//           map before the run's output).
// Statuses: exit 0 on success (no pass found included); 1 when the run fails (data
//           directory, data files, leap-second table, map or output not written); 2 on bad
//           usage, after a message on standard error: an unknown --tz zone, a latitude
//           the narrowest step's swath (40 km) does not reach, and a sites file that cannot
//           be read or has a fault (named by line and column) are bad usage too.
// Notes:    Data: the directory of --data, else the installed data directory (beside the
//           program, ../share/kova, then the configured install location) when it holds
//           long.dat and pred_fit.dat, else the working directory. The search library opens
//           the files there by path (one read of each table); the working directory never
//           changes. The leap-second table is NDCFILES/leapsec.dat when NDCFILES is set and
//           not empty (a relative NDCFILES is relative to the working directory), otherwise
//           the data directory's leapsec.dat.
//           Streams: with --format text the run prints exactly what the finder (or the band
//           program) prints, on standard output: the search's messages (its notices, the
//           parameter file's warnings, an error that ends the run) and the report. With csv,
//           json and ics the messages go to standard error, so that standard output carries
//           only the data.
//           Checks before the search: the --tz zone in the system's database; for the point
//           search, the latitude within the reach of the narrowest step's swath as the
//           bounds routine gives it with the parameters read (the band search's box is
//           24 .. 37 degrees whatever --lat, so it is not refused). After it, a range that
//           reaches past the prediction table's last orbit or the mission's last is warned
//           about on standard error (rangeCoverageWarnings); the exit status is unchanged.
//           The program's own messages always go to standard error. The map is written
//           before standard output, so that a map that cannot be written leaves the output
//           empty and the exit status 1. A map that is one of the run's input files (the
//           data files, the leap-second table, the land outlines, the sites file; also
//           through a link) is refused before anything is read: exit 1, every file left as
//           it was.
//           Many points (--sites, --region): the sites file is read and checked first, then
//           the search opened as for one point, and writeManyPoints writes the run.
// Calls:    runServe, parseOverflightsArgs, kova_io::readSitesFile, kova::parseSitesCsv,
//           inputAtOutput, kova_io::findShippedData, kova_io::shippedDataDirs, kova::Search::open, writeManyPoints, kova::runPlan, loadMapLand,
//           svgMap, writeFileAtomically, pointOutput, calendarTimestamp.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "data_dirs.h"
#include "mission.h"
#include "overflights.h"
#include "read_sites_file.h"
#include "serve.h"
#if KOVA_HAVE_AREA
#include "kova_area.h"
#include "plan_area.h"
#endif

namespace fs = std::filesystem;

namespace {

const char *const kProgram = "overflights";

[[noreturn]] void badUsage(const std::string &message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, message.c_str(),
               kProgram);
  std::exit(2);
}

[[noreturn]] void failRun(const std::string &message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  std::exit(1);
}

// The installed data directory when it holds the prediction files, else the working one.
fs::path defaultDataDir() {
  const std::string installed = kova_io::findShippedData({"long.dat", "pred_fit.dat"}, false);
  return installed.empty() ? fs::path(".") : fs::path(installed);
}

// The land outlines for the map: from the data directory, else the shipped data's
// directories; what is missing is said once on standard error.
std::vector<std::string> mapLandDirs(const fs::path &dataDir) {
  std::vector<std::string> dirs = {dataDir.string()};
  for (const std::string &dir : kova_io::shippedDataDirs(true)) dirs.push_back(dir);
  return dirs;
}

kova::MapLand readMapLand(const fs::path &dataDir) {
  const std::vector<std::string> dirs = mapLandDirs(dataDir);
  std::string notice;
  kova::MapLand land = kova::loadMapLand(dirs, &notice);
  if (!notice.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, notice.c_str());
  return land;
}

// A progress bar on standard error while the map is drawn, only on a terminal.
// The estimate of the time left is at the drawing's rate since its first call.
void showMapProgress(std::size_t done, std::size_t total) {
  static int shown = -1;
  static const auto started = std::chrono::steady_clock::now();
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent == shown) return;
  shown = percent;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string left =
      timeLeftText(elapsed, static_cast<std::int64_t>(done), static_cast<std::int64_t>(total));
  std::fprintf(stderr, "\r%s%s%s\033[K", progressBarText(done, total, 40).c_str(),
               left.empty() ? "" : "  ", left.c_str());
  if (done >= total) std::fprintf(stderr, "\r%*s\r", 60, "");
  std::fflush(stderr);
}

// 0 once standard output is flushed; else its one-line message and 1 (a full disk, a
// closed output, a pipe whose reader is gone).
int finishStandardOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return 0;
}

fs::path absoluteFrom(const fs::path &base, const fs::path &p) {
  return p.is_absolute() ? p : base / p;
}

// The arguments read, or the help, the version or the refusal answered (the process ends).
OverflightsArgs readArguments(int argc, char **argv) {
  OverflightsArgs args;
  std::string error;
  switch (parseOverflightsArgs(argc, argv, &args, &error)) {
    case ArgsOutcome::kHelp:
      printOverflightsHelp(stdout);
      std::exit(finishStandardOutput());
    case ArgsOutcome::kVersion:
      std::printf("%s (KOVA) %s\n", kProgram, KOVA_VERSION);
      std::exit(finishStandardOutput());
    case ArgsOutcome::kBadUsage:
      badUsage(error);
    case ArgsOutcome::kRun:
      break;
  }
  return args;
}

// The sites of --sites into the request; a file that cannot be read or has a fault is bad
// input (exit 2).
void readSites(const OverflightsArgs &args, kova::PlanRequest *request) {
  if (args.sitesFile.empty()) return;
  std::string bytes;
  std::string error;
  std::vector<kova::Site> sites;
  if (!kova_io::readSitesFile(args.sitesFile, kova::mission::kMaxSitesFileBytes, &bytes, &error) ||
      !kova::parseSitesCsv(bytes, request->radius, &sites, &error)) {
    std::fprintf(stderr, "%s: --sites %s: %s\n", kProgram, args.sitesFile.c_str(), error.c_str());
    std::exit(2);
  }
  request->sites = std::move(sites);
}

// The area of --area into the request; a file that cannot be read or is not a usable area is
// bad input (exit 2).
void readArea(const OverflightsArgs &args, kova::PlanRequest *request) {
  if (args.areaFile.empty()) return;
#if KOVA_HAVE_AREA
  std::string bytes;
  kova::AreaError error;
  auto area = std::make_shared<kova::Area>();
  if (!kova::readAreaInputFile(args.areaFile, &bytes, &error) ||
      !kova::parseAreaGeoJson(bytes, area.get(), &error)) {
    std::fprintf(stderr, "%s: --area %s: %s\n", kProgram, args.areaFile.c_str(),
                 error.text.c_str());
    std::exit(2);
  }
  request->area = std::move(area);
#else
  (void)request;
  badUsage("--area: this build has no area support (GEOS and nlohmann-json)");
#endif
}

// Where the run reads and writes, absolute.
struct RunPaths {
  fs::path dataDir;
  fs::path mapPath;     // empty: no map
  fs::path outputPath;  // --output (geotiff, netcdf); empty: standard output
  kova::DataPaths search;
};

RunPaths runPaths(const OverflightsArgs &args) {
  std::error_code cwdError;
  const fs::path startDir = fs::current_path(cwdError);
  if (cwdError) failRun("cannot determine the working directory: " + cwdError.message());
  RunPaths paths;
  paths.dataDir =
      absoluteFrom(startDir, args.dataDir.empty() ? defaultDataDir() : fs::path(args.dataDir));
  // "-" is standard output (writeFileAtomically), never a file of the working directory.
  if (!args.mapFile.empty()) {
    paths.mapPath =
        args.mapFile == "-" ? fs::path(args.mapFile) : absoluteFrom(startDir, args.mapFile);
  }
  if (!args.outputFile.empty()) paths.outputPath = absoluteFrom(startDir, args.outputFile);
  const char *ndc = std::getenv("NDCFILES");
  const fs::path leapDir =
      (ndc == nullptr || *ndc == '\0') ? paths.dataDir : absoluteFrom(startDir, ndc);
  paths.search.dataDir = paths.dataDir.string();
  paths.search.leapSecondFile = leapDir.string() + "/leapsec.dat";
  return paths;
}

// The data directory must be one the program could enter (a directory it may search), so
// that a wrong --data is named before any search.
void checkDataDir(const fs::path &dataDir) {
  struct stat dirStatus;
  int dirError = 0;
  if (stat(dataDir.c_str(), &dirStatus) != 0) {
    dirError = errno;
  } else if (!S_ISDIR(dirStatus.st_mode)) {
    dirError = ENOTDIR;
  } else if (access(dataDir.c_str(), X_OK) != 0) {
    dirError = errno;
  }
  if (dirError != 0) {
    failRun("cannot use the data directory '" + dataDir.string() + "': " + std::strerror(dirError));
  }
}

// A map may not be one of the run's inputs (a link to one or a hard link included): refused
// before anything is read or written.
void checkOutputTarget(const OverflightsArgs &args, const RunPaths &paths,
                       const std::string &output, const char *what) {
  if (output.empty() || output == "-") return;
  std::vector<std::string> inputs = {
      (paths.dataDir / "long.dat").string(), (paths.dataDir / "pred_fit.dat").string(),
      (paths.dataDir / "spa_model_params.dat").string(), paths.search.leapSecondFile};
  if (!args.sitesFile.empty()) inputs.push_back(args.sitesFile);
  if (!args.areaFile.empty()) inputs.push_back(args.areaFile);
  for (const std::string &dir : mapLandDirs(paths.dataDir)) {
    for (const char *name : {"land-110m.rings", "land-50m.rings"}) {
      inputs.push_back(dir + "/" + name);
    }
  }
  const std::string clash = inputAtOutput(output, inputs);
  if (!clash.empty()) {
    failRun(std::string("cannot write the ") + what + " '" + output + "': it is the input file '" +
            clash + "'; name another file");
  }
}

// --output may not be one of the run's inputs either.
void checkOutputTarget(const RunPaths &paths) {
  if (paths.outputPath.empty()) return;
  std::vector<std::string> inputs = {
      (paths.dataDir / "long.dat").string(), (paths.dataDir / "pred_fit.dat").string(),
      (paths.dataDir / "spa_model_params.dat").string(), paths.search.leapSecondFile};
  if (!paths.mapPath.empty()) inputs.push_back(paths.mapPath.string());
  const std::string clash = inputAtOutput(paths.outputPath.string(), inputs);
  if (!clash.empty()) {
    failRun("cannot write '" + paths.outputPath.string() + "': it is the file '" + clash +
            "'; name another file");
  }
}

// The map written to its file (SVG, or PNG for a .png name); a PNG too high to draw at the
// --map-width is bad usage, a map that cannot be drawn or written a failed run.
void writeMap(const kova::PlanRequest &request, const std::string &path, const std::string &svg) {
  std::string error;
  switch (writeMapFile(request, path, svg, &error)) {
    case MapWriteOutcome::kWritten:
      return;
    case MapWriteOutcome::kBadWidth:
      badUsage(error);
    case MapWriteOutcome::kFailed:
      failRun(error);
  }
}

// Standard output flushed: 0, or 1 after a message when it could not be written.
int flushedOutput(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return status;
}

// The single point's (or the band's) run: its messages (standard output for text, else
// standard error), the range warnings, the map, then the output.
int writePointRun(const kova::PlanRequest &request, const kova::Search &search,
                  const RunPaths &paths) {
  const kova::PlanResult result = kova::runPlan(search, request, kova::RunControl{});
  // A point the narrowest swath cannot reach ends the search with the bounds routine's
  // error: say what the reach is instead, as bad usage, without the search's messages.
  if (result.failure == kova::Failure::kBeyondReach) badUsage(result.failureText);
  const bool text = kova::planFormat(request) == kova::PlanFormat::kText;
  std::FILE *const messages = text ? stdout : stderr;
  const std::vector<kova::Message> &said =
      result.ok() ? result.points.front().messages : result.failedSearch;
  for (const kova::Message &message : said) std::fputs(message.text.c_str(), messages);
  if (!result.ok()) {
    if (!result.failureText.empty()) failRun(result.failureText);
    std::fflush(stdout);
    return 1;
  }
  const kova::PlanPoint &point = result.points.front();
  for (const std::string &warning : result.warnings) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, warning.c_str());
  }
  if (!result.conditions.empty()) {
    std::fprintf(stderr, "%s: conditions: %s\n", kProgram, result.conditions.c_str());
  }
  if (!paths.mapPath.empty()) {
    const kova::MapLand land = readMapLand(paths.dataDir);
    kova::MapSettings settings;
    settings.land = &land;
    if (isatty(2)) settings.progress = showMapProgress;
    const std::string map = kova::svgMap(request, point, search.model(), &settings);
    writeMap(request, paths.mapPath.string(), map);
  }
  const bool ics = kova::planFormat(request) == kova::PlanFormat::kIcs;
  const std::string output =
      kova::pointOutput(search.model(), request, point, ics ? calendarTimestamp() : std::string());
  std::fwrite(output.data(), 1, output.size(), stdout);
  return flushedOutput(0);
}

// An area run: its cells searched and tallied, the map written to --map (the area's cells
// shaded by the passes that see each, beside the curve), the curve to --curve, then the
// passes or the figures on standard output. A refused area or cell, and an area the swath never
// reaches, are bad usage (exit 2, nothing on standard output).
int writeAreaRun(const OverflightsArgs &args, const kova::Search &search, const RunPaths &paths) {
#if KOVA_HAVE_AREA
  const kova::PlanResult result = kova::runPlan(search, args.request, kova::RunControl{});
  if (result.failure == kova::Failure::kValues || result.failure == kova::Failure::kBeyondReach) {
    std::fprintf(stderr, "%s: %s\n", kProgram, result.failureText.c_str());
    return 2;
  }
  if (!result.ok()) {
    for (const kova::Message &m : result.failedSearch) std::fputs(m.text.c_str(), stderr);
    if (!result.failureText.empty()) failRun(result.failureText);
    return 1;
  }
  for (const std::string &m : result.area->messages) std::fputs(m.c_str(), stderr);
  // As a many-point run says them: the notices, the range warnings, the conditions.
  for (const std::string &notice : result.notices) {
    std::fprintf(stderr, "%s: %s\n", kProgram, notice.c_str());
  }
  for (const std::string &warning : result.warnings) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, warning.c_str());
  }
  if (!result.conditions.empty()) {
    std::fprintf(stderr, "%s: conditions: %s\n", kProgram, result.conditions.c_str());
  }
  if (!paths.mapPath.empty()) {
    const std::size_t cells = result.area->cells.cells.size();
    if (cells > static_cast<std::size_t>(kova::mission::kMaxMapCells)) {
      badUsage("--map: the area with --cell " + kova::shortestReal(*args.request.cellDeg) +
               " makes " + std::to_string(cells) + " cells; at most " +
               std::to_string(kova::mission::kMaxMapCells) + " are drawn (use a larger cell)");
    }
    const kova::MapLand land = readMapLand(paths.dataDir);
    writeMap(args.request, paths.mapPath.string(),
             kova::areaMap(args.request, *result.area, &land));
  }
  if (!args.curveFile.empty()) {
    std::string writeError;
    if (!writeFileAtomically(args.curveFile, kova::areaCurveCsv(*result.area), &writeError)) {
      failRun("cannot write the curve '" + args.curveFile + "': " + writeError);
    }
  }
  const std::string output = kova::areaOutput(args.request, *result.area);
  std::fwrite(output.data(), 1, output.size(), stdout);
  return flushedOutput(0);
#else
  (void)args;
  (void)search;
  (void)paths;
  return 2;
#endif
}

// `overflights matchups`: its arguments read (help and bad usage answered here), the data
// directory found as for a search, then the run.
int matchupsCommand(int argc, char **argv) {
  MatchupsArgs matchups;
  std::string error;
  switch (parseMatchupsArgs(argc - 1, argv + 1, &matchups, &error)) {
    case ArgsOutcome::kHelp:
      printMatchupsHelp(stdout);
      return finishStandardOutput();
    case ArgsOutcome::kBadUsage:
      std::fprintf(stderr, "%s: %s\nTry '%s matchups --help' for more information.\n", kProgram,
                   error.c_str(), kProgram);
      return 2;
    default:
      break;
  }
  OverflightsArgs args;
  args.dataDir = matchups.dataDir;
  const RunPaths paths = runPaths(args);
  checkDataDir(paths.dataDir);
  return runMatchupsCommand(matchups, paths.search, stdout, stderr);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "serve") == 0) {
    return runServe(argc - 1, argv + 1, defaultDataDir().string());
  }
  if (argc > 1 && std::strcmp(argv[1], "matchups") == 0) return matchupsCommand(argc, argv);
  OverflightsArgs args = readArguments(argc, argv);
  kova::PlanRequest &request = args.request;
  // A sites file is read before anything else: a fault in it is bad input.
  readSites(args, &request);
  readArea(args, &request);
  const RunPaths paths = runPaths(args);
  checkDataDir(paths.dataDir);
  checkOutputTarget(args, paths, paths.mapPath.string(), "map");
  checkOutputTarget(args, paths, args.curveFile, "curve");
  checkOutputTarget(paths);
  const std::shared_ptr<const kova::Search> search = kova::Search::open(paths.search);
  if (request.area) return writeAreaRun(args, *search, paths);
  if (!request.sites && !request.region) return writePointRun(request, *search, paths);

  kova::MapLand land;
  if (request.region && !paths.mapPath.empty()) land = readMapLand(paths.dataDir);
  const int status = writeManyPoints(request, *search, paths.mapPath.string(), &land, stdout,
                                     stderr, paths.outputPath.string());
  return flushedOutput(status);
}
