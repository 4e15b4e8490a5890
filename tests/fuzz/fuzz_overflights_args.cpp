// fuzz_overflights_args: the command line of overflights (parseOverflightsArgs), in process.
//
// The input is split at its line breaks into arguments (at most 24), each ending at a zero
// byte if it holds one. Properties:
//   - the outcome is one of kRun, kHelp, kVersion, kBadUsage; on kBadUsage the error is one
//     line of text (not empty, no line break), otherwise it is left empty;
//   - on kRun every setting is one the search can take: both dates real calendar days from
//     1997 to 9999, the start not after the stop, latitude -90 .. 90, longitude
//     -360 .. 360, radius 0 .. 800 km (none NaN), a known map figure, and a --data or --map
//     that was given not empty;
//   - on kRun the options written back as a command line (dates as YYYY-MM-DD, the numbers
//     as their shortest text) read back to exactly the same options: nothing is lost or
//     rounded differently between what was typed and what the search receives;
//   - the same arguments read twice give the same outcome and error.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "planner.h"

namespace {

constexpr std::size_t kMaxArguments = 24;

std::vector<std::string> splitArguments(const uint8_t *data, size_t size) {
  const std::string all(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> args;
  std::size_t at = 0;
  while (args.size() < kMaxArguments) {
    const std::size_t end = all.find('\n', at);
    const std::string arg = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    args.push_back(arg.substr(0, arg.find('\0')));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return args;
}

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
  }
  return "?";
}

bool sameBits(float a, float b) { return std::signbit(a) == std::signbit(b) && a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<std::string> args = splitArguments(data, size);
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
  FUZZ_CHECK(validDate(options.start) && validDate(options.stop));
  FUZZ_CHECK(notAfter(options.start, options.stop));
  FUZZ_CHECK(!std::isnan(options.latitude) && std::fabs(options.latitude) <= 90.0f);
  FUZZ_CHECK(!std::isnan(options.longitude) && std::fabs(options.longitude) <= 360.0f);
  FUZZ_CHECK(!std::isnan(options.radius) && options.radius >= 0.0f && options.radius <= 800.0f);
  FUZZ_CHECK(options.mapFigure == "passes" || options.mapFigure == "day_passes" ||
             options.mapFigure == "max_gap_h" || options.mapFigure == "mean_gap_h");

  // Written back and read again: the very same options.
  std::vector<std::string> canonical = {"--start=" + dateText(options.start),
                                        "--stop=" + dateText(options.stop),
                                        "--lat=" + shortestReal(options.latitude),
                                        "--lon=" + shortestReal(options.longitude),
                                        "--radius=" + shortestReal(options.radius),
                                        "--format=" + std::string(formatName(options.format)),
                                        "--map-figure=" + options.mapFigure};
  if (options.band) canonical.push_back("--band");
  if (!options.dataDir.empty()) canonical.push_back("--data=" + options.dataDir);
  if (!options.mapFile.empty()) canonical.push_back("--map=" + options.mapFile);
  PlannerOptions back;
  std::string backError;
  FUZZ_CHECK(parse(canonical, &back, &backError) == ArgsOutcome::kRun);
  FUZZ_CHECK(back.start.year == options.start.year && back.start.month == options.start.month &&
             back.start.day == options.start.day);
  FUZZ_CHECK(back.stop.year == options.stop.year && back.stop.month == options.stop.month &&
             back.stop.day == options.stop.day);
  FUZZ_CHECK(sameBits(back.latitude, options.latitude));
  FUZZ_CHECK(sameBits(back.longitude, options.longitude));
  FUZZ_CHECK(sameBits(back.radius, options.radius));
  FUZZ_CHECK(back.band == options.band && back.format == options.format);
  FUZZ_CHECK(back.dataDir == options.dataDir && back.mapFile == options.mapFile);
  FUZZ_CHECK(back.mapFigure == options.mapFigure);
  return 0;
}
