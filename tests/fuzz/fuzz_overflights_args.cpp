// fuzz_overflights_args: the command line of overflights (parseOverflightsArgs), in process.
//
// The input is split at its line breaks into arguments (at most 24), each ending at a zero
// byte if it holds one. Properties:
//   - the outcome is one of kRun, kHelp, kVersion, kBadUsage; on kBadUsage the error is one
//     line of text (not empty, no line break), otherwise it is left empty;
//   - on kRun every setting is one the run can take: both dates real calendar days from
//     1997 to 9999, the start not after the stop; for one point latitude -90 .. 90 and
//     longitude -360 .. 360; a radius given 0 .. 800 km (none NaN); at most one of --sites
//     and --region; geojson only for a region; a known map figure; threads 0 (all cores)
//     or more; a shard K/N with 1 <= K <= N;
//   - on kRun the options written back as a command line (dates as YYYY-MM-DD, the numbers
//     as their shortest text) read back to exactly the same options: nothing is lost or
//     rounded differently between what was typed and what the run receives;
//   - the same arguments read twice give the same outcome and error.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "planner.h"
#include "sites.h"

namespace {

constexpr std::size_t kMaxArguments = 24;

ArgsOutcome parse(std::vector<std::string> args, PlannerOptions *options, std::string *error) {
  std::vector<char *> argv;
  std::string program = "overflights";
  argv.push_back(&program[0]);
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  return parseOverflightsArgs(static_cast<int>(argv.size()) - 1, argv.data(), options, error);
}

bool validDate(const CalendarDate &d) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1997 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

bool notAfter(const CalendarDate &a, const CalendarDate &b) {
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day <= b.day;
}

std::string dateText(const CalendarDate &d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

const char *formatName(OutputFormat f) {
  switch (f) {
    case OutputFormat::kText:
      return "text";
    case OutputFormat::kCsv:
      return "csv";
    case OutputFormat::kJson:
      return "json";
    case OutputFormat::kIcs:
      return "ics";
    case OutputFormat::kKml:
      return "kml";
    case OutputFormat::kGeojson:
      return "geojson";
  }
  return "?";
}

bool sameBits(float a, float b) { return std::signbit(a) == std::signbit(b) && a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<std::string> args = kova_fuzz::argumentLines(data, size, kMaxArguments);
  PlannerOptions options;
  std::string error;
  const ArgsOutcome outcome = parse(args, &options, &error);
  FUZZ_CHECK(outcome == ArgsOutcome::kRun || outcome == ArgsOutcome::kHelp ||
             outcome == ArgsOutcome::kVersion || outcome == ArgsOutcome::kBadUsage);
  if (outcome == ArgsOutcome::kBadUsage) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(error.find('\n') == std::string::npos);
  } else {
    FUZZ_CHECK(error.empty());
  }

  PlannerOptions second;
  std::string secondError;
  FUZZ_CHECK(parse(args, &second, &secondError) == outcome);
  FUZZ_CHECK(secondError == error);

  if (outcome != ArgsOutcome::kRun) return 0;
  const bool sites = !options.sitesFile.empty();
  const bool region = options.region;
  FUZZ_CHECK(!(sites && region));
  FUZZ_CHECK(validDate(options.start) && validDate(options.stop));
  FUZZ_CHECK(notAfter(options.start, options.stop));
  if (!sites && !region) {
    FUZZ_CHECK(!std::isnan(options.latitude) && std::fabs(options.latitude) <= 90.0f);
    FUZZ_CHECK(!std::isnan(options.longitude) && std::fabs(options.longitude) <= 360.0f);
    FUZZ_CHECK(options.radiusGiven);
  }
  if (options.radiusGiven) {
    FUZZ_CHECK(!std::isnan(options.radius) && options.radius >= 0.0f && options.radius <= 800.0f);
  }
  FUZZ_CHECK(options.format != OutputFormat::kGeojson || region);
  FUZZ_CHECK(options.mapFigure == "passes" || options.mapFigure == "day_passes" ||
             options.mapFigure == "max_gap_h" || options.mapFigure == "mean_gap_h");
  FUZZ_CHECK(options.threads >= 0);  // 0: all cores; the upper bound is the round trip's
  FUZZ_CHECK(options.shardIndex >= 1 && options.shardIndex <= options.shardCount);

  // Written back and read again: the very same options.
  std::vector<std::string> canonical = {"--start=" + dateText(options.start),
                                        "--stop=" + dateText(options.stop)};
  if (!sites && !region) {
    canonical.push_back("--lat=" + shortestReal(options.latitude));
    canonical.push_back("--lon=" + shortestReal(options.longitude));
  }
  if (options.radiusGiven) canonical.push_back("--radius=" + shortestReal(options.radius));
  if (options.formatGiven) {
    canonical.push_back("--format=" + std::string(formatName(options.format)));
  }
  if (options.band) canonical.push_back("--band");
  if (!options.dataDir.empty()) canonical.push_back("--data=" + options.dataDir);
  if (!options.mapFile.empty()) canonical.push_back("--map=" + options.mapFile);
  if (region) {
    const double *b = options.regionBounds;
    canonical.push_back("--region=" + shortestReal(b[0]) + "," + shortestReal(b[1]) + "," +
                        shortestReal(b[2]) + "," + shortestReal(b[3]));
    canonical.push_back("--cell=" + shortestReal(options.cellDeg));
    canonical.push_back("--map-figure=" + options.mapFigure);
  }
  if (sites) canonical.push_back("--sites=" + options.sitesFile);
  if (options.stats) canonical.push_back("--stats");
  if (!options.timeZone.empty()) canonical.push_back("--tz=" + options.timeZone);
  if (options.threads != 0) canonical.push_back("--threads=" + std::to_string(options.threads));
  if (options.shardCount != 1) {
    canonical.push_back("--shard=" + std::to_string(options.shardIndex) + "/" +
                        std::to_string(options.shardCount));
  }
  PlannerOptions back;
  std::string backError;
  const ArgsOutcome backOutcome = parse(canonical, &back, &backError);
  if (backOutcome != ArgsOutcome::kRun) std::fprintf(stderr, "%s\n", backError.c_str());
  FUZZ_CHECK(backOutcome == ArgsOutcome::kRun);
  FUZZ_CHECK(back.start.year == options.start.year && back.start.month == options.start.month &&
             back.start.day == options.start.day);
  FUZZ_CHECK(back.stop.year == options.stop.year && back.stop.month == options.stop.month &&
             back.stop.day == options.stop.day);
  FUZZ_CHECK(sameBits(back.latitude, options.latitude));
  FUZZ_CHECK(sameBits(back.longitude, options.longitude));
  FUZZ_CHECK(sameBits(back.radius, options.radius));
  FUZZ_CHECK(back.band == options.band && back.format == options.format);
  FUZZ_CHECK(back.formatGiven == options.formatGiven && back.radiusGiven == options.radiusGiven);
  FUZZ_CHECK(back.dataDir == options.dataDir && back.mapFile == options.mapFile);
  FUZZ_CHECK(back.mapFigure == options.mapFigure && back.timeZone == options.timeZone);
  FUZZ_CHECK(back.sitesFile == options.sitesFile && back.stats == options.stats);
  FUZZ_CHECK(back.region == options.region && back.cellDeg == options.cellDeg);
  for (int k = 0; k < 4; ++k) FUZZ_CHECK(back.regionBounds[k] == options.regionBounds[k]);
  FUZZ_CHECK(back.threads == options.threads);
  FUZZ_CHECK(back.shardIndex == options.shardIndex && back.shardCount == options.shardCount);
  return 0;
}
