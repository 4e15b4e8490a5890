// overflights.h: the command line of `overflights`, a front end on the planning library.
//
// The program reads its arguments into a kova::PlanRequest (parseOverflightsArgs), reads the
// files it names (the sites file, the data directory's tables through kova::Search), runs
// the request with kova::runPlan and writes the result with the formats' and the maps'
// renderers: on standard output the run in its --format, in the --map file the SVG map. The
// verb `overflights serve` is the web server's (serve/). Everything a run computes is the
// libraries'; here are only the arguments, the files, the streams and the exit statuses.
#ifndef KOVA_APPS_OVERFLIGHTS_H
#define KOVA_APPS_OVERFLIGHTS_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats.h"
#include "kova_search.h"
#include "maps.h"
#include "plan.h"

// ---- Command line ----------------------------------------------------------------------------

// Everything the command line sets: the request, and the files it names (which the request
// does not hold).
struct OverflightsArgs {
  kova::PlanRequest request;
  std::string dataDir;     // --data DIR as given; empty: the default lookup
  std::string mapFile;     // --map FILE as given; empty: no map
  std::string sitesFile;   // --sites FILE as given; empty: no sites run
  std::string outputFile;  // --output FILE as given (geotiff, netcdf); empty: standard output
  std::string areaFile;    // --area FILE as given; empty: no area run
  std::string curveFile;   // --curve FILE as given; empty: no curve
};

enum class ArgsOutcome { kRun, kHelp, kVersion, kBadUsage };

// Reads argv into *args; on kBadUsage *error says what is wrong (one line, no newline).
ArgsOutcome parseOverflightsArgs(int argc, char **argv, OverflightsArgs *args, std::string *error);

// The --help text, on the given stream.
void printOverflightsHelp(std::FILE *stream);

// The first of `inputs` that is the same file as `output` (device and inode, links
// followed), or empty: an output that would overwrite one of the run's inputs.
std::string inputAtOutput(const std::string &output, const std::vector<std::string> &inputs);

// ---- Writing a run ---------------------------------------------------------------------------

// The calendar's DTSTAMP (kova::icsTimestamp), its warning written on standard error.
std::string calendarTimestamp();

// "map [######      ]  45%": a progress bar of `width` cells for done of total.
std::string progressBarText(std::size_t done, std::size_t total, int width);

// "about 4 min left": the time left of a run that has done `done` of `total` items in
// `elapsed` seconds, at its rate so far; empty before the first item and after the last.
std::string timeLeftText(double elapsed, std::int64_t done, std::int64_t total);

// A progress bar on a stream: drawn only when enabled, and only once the run has lasted a
// second; erased by finish().
class ProgressMeter {
 public:
  ProgressMeter(std::FILE *stream, bool enabled, std::int64_t total);
  void update(std::int64_t done);
  void finish();

 private:
  std::FILE *stream_;
  bool enabled_;
  bool drawn_ = false;
  std::int64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

// A sites run or a region run of the request on the search, written to out as it is
// searched, with its messages on err; a region run with mapPath also writes its heat map
// there (with land, when not null). Returns 0, or 1 after a message on err.
// outputPath: --output (a region's GeoTIFF or NetCDF file; empty: out).
int writeManyPoints(const kova::PlanRequest &request, const kova::Search &search,
                    const std::string &mapPath, const kova::MapLand *land, std::FILE *out,
                    std::FILE *err, const std::string &outputPath = std::string());

// ---- overflights matchups ---------------------------------------------------------------------

// Everything `overflights matchups` sets: the request's options by name (read by
// kova::MatchupOptionReader once the file is known), and the files it names.
struct MatchupsArgs {
  std::vector<kova::PlanOption> options;  // within, radius, all, format, threads, shard
  std::string observationsFile;           // --observations FILE as given
  std::string dataDir;                    // --data DIR as given; empty: the default lookup
  std::string outputFile;                 // --output FILE as given; empty or "-": stdout
};

// Reads the verb's arguments (argv[0] is "matchups") into *args; on kBadUsage *error says
// what is wrong (one line, no newline). The options' values are checked here, as the run
// reads them, so that a fault is named before any file is read.
ArgsOutcome parseMatchupsArgs(int argc, char **argv, MatchupsArgs *args, std::string *error);

// The help text of `overflights matchups --help`.
void printMatchupsHelp(std::FILE *stream);

// The matchups run: the observations file read and checked (a fault is bad input: exit 2,
// nothing on out), each record's passes within the window searched, the output written to
// out (or to --output, atomically), the program's messages on err. Returns the exit status.
int runMatchupsCommand(const MatchupsArgs &args, const kova::DataPaths &paths, std::FILE *out,
                       std::FILE *err);

#endif  // KOVA_APPS_OVERFLIGHTS_H
