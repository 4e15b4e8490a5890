// main (overflights): the planner's front end to the overflight search.
//
// Given:    the options of printOverflightsHelp (--start, --stop, --lat, --lon, --radius,
//           --band, --data, --format, --map, --map-figure, --help, --version); the
//           environment variable NDCFILES (optional);
//           or "serve" and its options, handed to runServe
// Returned: on standard output the run in the chosen format; with --map, the SVG map in
//           the named file (land outlines from land-110m.rings and land-50m.rings of the
//           data directory, else the installed one; without them the map has no land, and
//           standard error says so once); a progress bar on standard error while the map is
//           drawn, when standard error is a terminal.
// Statuses: exit 0 on success (no pass found included); 1 when the run fails (data
//           directory, data files, leap-second table, map or output not written); 2 on bad
//           usage, after a message on standard error.
// Notes:    Data: the directory of --data, else the installed data directory (beside the
//           program, ../share/kova, then the configured install location) when it holds
//           long.dat and pred_fit.dat, else the working directory. The finder's modules read
//           fixed names from the working directory, so the program enters that directory for
//           the search; --map and a relative NDCFILES are taken relative to the directory
//           the program was started in. NDCFILES, when set and not empty, names the
//           leap-second directory; otherwise it is set to the data directory.
//           Streams: with --format text the run prints exactly what the finder (or the band
//           program) prints, on standard output: its notices, the parameter file's warnings,
//           the report. With csv, json and ics, descriptor 1 points at standard error while
//           the search runs, so that all of that (and the search's error messages, should it
//           end the run) goes to standard error and standard output carries only the data.
//           The program's own messages always go to standard error. The map is written
//           before standard output, so that a map that cannot be written leaves the output
//           empty and the exit status 1.
//           Calls: runServe, parseOverflightsArgs, runOverflightSearch, BNDgetModParams,
//           loadMapLand, svgMap, the writers (writeKml among them).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bnd_swath.h"
#include "maps.h"
#include "planner.h"
#include "serve.h"

namespace fs = std::filesystem;

namespace {

const char *const kProgram = "overflights";
const char *const kParamFile = "spa_model_params.dat";

[[noreturn]] void badUsage(const std::string &message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
               message.c_str(), kProgram);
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

// The land outlines for the map: from the data directory (the working directory by then),
// else the installed one; what is missing is said once on standard error.
MapLand readMapLand() {
  std::vector<std::string> dirs = {"."};
  for (const fs::path &dir : installedDataDirs()) dirs.push_back(dir.string());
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

// The swath model parameters, as the search read them; the reader's warnings were already
// printed by the search, so this call's go to /dev/null.
SwathModel readSwathModel() {
  SwathModel model{};
  const int devNull = open("/dev/null", O_WRONLY);
  const int saved = devNull >= 0 ? redirectStdout(devNull) : -1;
  BNDgetModParams(kParamFile, &model.inclination, &model.kmPerDeg, &model.flattening,
                  &model.period, &model.precession, &model.earthRate);
  restoreStdout(saved);
  if (devNull >= 0) close(devNull);
  return model;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "serve") == 0) {
    return runServe(argc - 1, argv + 1, defaultDataDir().string());
  }
  PlannerOptions options;
  std::string error;
  switch (parseOverflightsArgs(argc, argv, &options, &error)) {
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

  std::error_code cwdError;
  const fs::path startDir = fs::current_path(cwdError);
  if (cwdError) failRun("cannot determine the working directory: " + cwdError.message());
  const fs::path dataDir = absoluteFrom(
      startDir, options.dataDir.empty() ? defaultDataDir() : fs::path(options.dataDir));
  const fs::path mapPath =
      options.mapFile.empty() ? fs::path() : absoluteFrom(startDir, options.mapFile);
  const char *ndc = std::getenv("NDCFILES");
  if (ndc == nullptr || *ndc == '\0') {
    setenv("NDCFILES", dataDir.c_str(), 1);
  } else if (!fs::path(ndc).is_absolute()) {
    setenv("NDCFILES", absoluteFrom(startDir, ndc).c_str(), 1);
  }
  if (chdir(dataDir.c_str()) != 0) {
    failRun("cannot use the data directory '" + dataDir.string() + "': " + std::strerror(errno));
  }

  // The search, with its messages on standard output (text) or standard error (the rest).
  const bool machineFormat = options.format != OutputFormat::kText;
  const int saved = machineFormat ? redirectStdout(2) : -1;
  if (machineFormat && saved < 0) failRun("cannot redirect the search's messages");
  SearchResult result;
  const int status = runOverflightSearch(options, &result);
  // The search's records are kept, never freed, until the process ends, as in the finder;
  // held in static storage (volatile, so that the store is not dropped) they stay
  // reachable to the end, and leak checkers do not count them.
  [[maybe_unused]] static const OverflightRecord *volatile keptRecords = nullptr;
  keptRecords = result.head;
  std::string map;
  if (status == 0 && !mapPath.empty()) {
    const MapLand land = readMapLand();
    MapSettings settings;
    settings.land = &land;
    if (isatty(2)) settings.progress = showMapProgress;
    map = svgMap(options, result, readSwathModel(), &settings);
  }
  if (machineFormat) restoreStdout(saved);
  if (status != 0) {
    std::fflush(stdout);
    return 1;
  }

  if (!mapPath.empty()) {
    std::FILE *file = std::fopen(mapPath.c_str(), "wb");
    if (file == nullptr) {
      failRun("cannot write the map '" + mapPath.string() + "': " + std::strerror(errno));
    }
    const bool written = std::fwrite(map.data(), 1, map.size(), file) == map.size();
    if (std::fclose(file) != 0 || !written) {
      failRun("cannot write the map '" + mapPath.string() + "': " + std::strerror(errno));
    }
  }

  switch (options.format) {
    case OutputFormat::kText:
      writeTextReport(options, result);
      break;
    case OutputFormat::kCsv:
      writeCsv(result, stdout);
      break;
    case OutputFormat::kJson:
      writeJson(options, result, stdout);
      break;
    case OutputFormat::kIcs:
      writeIcs(options, result, icsTimestamp(), stdout);
      break;
    case OutputFormat::kKml:
      writeKml(options, result, readSwathModel(), stdout);
      break;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", kProgram,
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
