// main (overflights): the planner's front end to the overflight search.
//
// Given:    the options of printOverflightsHelp (--start, --stop, --lat, --lon, --radius,
//           --band, --data, --format, --map, --map-figure, --tz, --sites, --stats, --region,
//           --cell, --threads, --shard, --help, --version); the environment variable
//           NDCFILES (optional); or "serve" and its options, handed to runServe
// Returned: on standard output the run in the chosen format; with --map, the SVG map in
//           the named file.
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
//           the search opened as for one point, and runManyPoints writes the run.
// Calls:    runServe, parseOverflightsArgs, findTimeZone, readSitesFile, parseSitesCsv,
//           inputAtOutput,
//           runManyPoints, kova::Search::open, swathReachRefusal, runOverflightSearch,
//           rangeCoverageWarnings, localTimeText, loadMapLand, svgMap, writeFileAtomically,
//           writeOverflights.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "formats.h"
#include "planner.h"
#include "serve.h"
#include "sites.h"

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

bool holdsPredictionData(const fs::path &dir) {
  return access((dir / "long.dat").c_str(), R_OK) == 0 &&
         access((dir / "pred_fit.dat").c_str(), R_OK) == 0;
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

// The installed data directory when it holds the prediction files, else the working one.
fs::path defaultDataDir() {
  for (const fs::path &dir : installedDataDirs()) {
    if (holdsPredictionData(dir)) return dir;
  }
  return ".";
}

// The land outlines for the map: from the data directory, else the installed one; what is
// missing is said once on standard error.
std::vector<std::string> mapLandDirs(const fs::path &dataDir) {
  std::vector<std::string> dirs = {dataDir.string()};
  for (const fs::path &dir : installedDataDirs()) dirs.push_back(dir.string());
  return dirs;
}

MapLand readMapLand(const fs::path &dataDir) {
  const std::vector<std::string> dirs = mapLandDirs(dataDir);
  std::string notice;
  MapLand land = loadMapLand(dirs, &notice);
  if (!notice.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, notice.c_str());
  return land;
}

// A progress bar on standard error while the map is drawn, only on a terminal.
void showMapProgress(std::size_t done, std::size_t total) {
  static int shown = -1;
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent == shown) return;
  shown = percent;
  std::fprintf(stderr, "\r%s", progressBarText(done, total, 40).c_str());
  if (done >= total) std::fprintf(stderr, "\r%*s\r", 60, "");
  std::fflush(stderr);
}

fs::path absoluteFrom(const fs::path &base, const fs::path &p) {
  return p.is_absolute() ? p : base / p;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "serve") == 0) {
    return runServe(argc - 1, argv + 1, defaultDataDir().string());
  }
  OverflightsArgs args;
  std::string error;
  switch (parseOverflightsArgs(argc, argv, &args, &error)) {
    case ArgsOutcome::kHelp:
      printOverflightsHelp(stdout);
      return 0;
    case ArgsOutcome::kVersion:
      std::printf("%s (KOVA) %s\n", kProgram, KOVA_VERSION);
      return 0;
    case ArgsOutcome::kBadUsage:
      badUsage(error);
    case ArgsOutcome::kRun:
      break;
  }
  kova::PlanRequest &request = args.request;

  // A sites file is read before anything else: a fault in it is bad input (exit 2).
  if (!args.sitesFile.empty()) {
    std::string bytes;
    std::vector<Site> sites;
    if (!readSitesFile(args.sitesFile, &bytes, &error) ||
        !kova::parseSitesCsv(bytes, request.radius, &sites, &error)) {
      std::fprintf(stderr, "%s: --sites %s: %s\n", kProgram, args.sitesFile.c_str(), error.c_str());
      return 2;
    }
    request.sites = std::move(sites);
  }

  std::error_code cwdError;
  const fs::path startDir = fs::current_path(cwdError);
  if (cwdError) failRun("cannot determine the working directory: " + cwdError.message());
  const fs::path dataDir =
      absoluteFrom(startDir, args.dataDir.empty() ? defaultDataDir() : fs::path(args.dataDir));
  const fs::path mapPath = args.mapFile.empty() ? fs::path() : absoluteFrom(startDir, args.mapFile);
  const char *ndc = std::getenv("NDCFILES");
  const fs::path leapDir = (ndc == nullptr || *ndc == '\0') ? dataDir : absoluteFrom(startDir, ndc);

  // The data directory must be one the program could enter (a directory it may search),
  // so that a wrong --data is named before any search.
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

  kova::DataPaths paths;
  paths.dataDir = dataDir.string();
  paths.leapSecondFile = leapDir.string() + "/leapsec.dat";

  // An output may not be one of the run's inputs (a link to one or a hard link included):
  // refused before anything is read or written.
  if (!mapPath.empty()) {
    std::vector<std::string> inputs = {
        (dataDir / "long.dat").string(), (dataDir / "pred_fit.dat").string(),
        (dataDir / "spa_model_params.dat").string(), paths.leapSecondFile};
    if (!args.sitesFile.empty()) inputs.push_back(args.sitesFile);
    for (const std::string &dir : mapLandDirs(dataDir)) {
      for (const char *name : {"land-110m.rings", "land-50m.rings"}) {
        inputs.push_back(dir + "/" + name);
      }
    }
    const std::string clash = inputAtOutput(mapPath.string(), inputs);
    if (!clash.empty()) {
      failRun("cannot write the map '" + mapPath.string() + "': it is the input file '" + clash +
              "'; name another file");
    }
  }
  const std::shared_ptr<const kova::Search> search = kova::Search::open(paths);

  if (request.sites || request.region) {
    MapLand land;
    if (request.region && !mapPath.empty()) land = readMapLand(dataDir);
    const int ranStatus = runManyPoints(request, *search, mapPath.string(), &land, stdout, stderr);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram,
                   std::strerror(errno));
      return 1;
    }
    return ranStatus;
  }

  const kova::PlanResult result = kova::runPlan(*search, request, kova::RunControl{});
  // A point the narrowest swath cannot reach ends the search with the bounds routine's
  // error: say what the reach is instead, as bad usage, without the search's messages.
  if (result.failure == kova::Failure::kBeyondReach) badUsage(result.failureText);

  // The search's messages on standard output (text) or standard error (the rest).
  std::FILE *const messages = kova::planFormat(request) == OutputFormat::kText ? stdout : stderr;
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
  if (!mapPath.empty()) {
    const MapLand land = readMapLand(dataDir);
    MapSettings settings;
    settings.land = &land;
    if (isatty(2)) settings.progress = showMapProgress;
    const std::string map = svgMap(request, point, search->model(), &settings);
    std::string writeError;
    if (!writeFileAtomically(mapPath.string(), map, &writeError)) {
      failRun("cannot write the map '" + mapPath.string() + "': " + writeError);
    }
  }

  const std::string output = pointOutput(
      search->model(), request, point,
      kova::planFormat(request) == OutputFormat::kIcs ? calendarTimestamp() : std::string());
  std::fwrite(output.data(), 1, output.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return 0;
}
