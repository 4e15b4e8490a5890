// parseOverflightsArgs: the command line of overflights, read strictly.
//
// Given:    argc, argv  the program's arguments
// Returned: *options    every setting (filled as far as the reading got)
//           *error      on kBadUsage, one line saying which option or value is wrong and why
//           (function)  kRun, kHelp (--help or -h seen), kVersion (--version seen), or
//                       kBadUsage
// Notes:    Long options only (and -h), each as "--name value" or "--name=value"; a value is
//           always the next argument, so "--lon -80.5" reads as meant. Options are read in
//           order and the first fault ends the reading: an unknown option, a missing or
//           unwanted value, an option given twice, an argument that is not an option, a
//           date or number that does not read strictly, or a value out of range. Then the
//           five search options must all be present and the start may not follow the stop.
//           The ranges are the finder's: years from 1997 (the mission began on 7 December
//           1997; earlier dates of 1997 start the search at orbit 158, as in the finder),
//           latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800 km. They are tested
//           on the single-precision values the search receives, as the finder tests them.
//           --tz takes the zone's name as given; the program looks it up in the system's
//           database (findTimeZone), so an unknown zone is refused there.
// Calls:    parseIsoDate, parseStrictReal, shortestReal.
#include "planner.h"

#include <cmath>
#include <cstring>

namespace {

enum class Opt { kStart, kStop, kLat, kLon, kRadius, kBand, kData, kFormat, kMap, kMapFigure,
                 kTz, kHelp, kVersion };

struct OptionSpec {
  const char *name;
  Opt id;
  bool takesValue;
};

const OptionSpec kOptions[] = {
    {"start", Opt::kStart, true},   {"stop", Opt::kStop, true},
    {"lat", Opt::kLat, true},       {"lon", Opt::kLon, true},
    {"radius", Opt::kRadius, true}, {"band", Opt::kBand, false},
    {"data", Opt::kData, true},     {"format", Opt::kFormat, true},
    {"map", Opt::kMap, true},       {"map-figure", Opt::kMapFigure, true},
    {"tz", Opt::kTz, true},         {"help", Opt::kHelp, false},
    {"version", Opt::kVersion, false},
};
constexpr int kOptionCount = static_cast<int>(sizeof kOptions / sizeof kOptions[0]);

constexpr int kFirstYear = 1997;

bool readDate(const std::string &name, const char *value, CalendarDate *date,
              std::string *error) {
  if (!parseIsoDate(value, date)) {
    *error = "--" + name + ": '" + value + "' is not a date YYYY-MM-DD (such as 2011-11-15)";
    return false;
  }
  if (date->year < kFirstYear) {
    *error = "--" + name + ": " + value +
             " lies before 1997 (the mission began on 1997-12-07)";
    return false;
  }
  return true;
}

// A number, rounded to single precision as the finder holds it, within lo .. hi.
bool readReal(const std::string &name, const char *value, float lo, float hi, float *out,
              std::string *error) {
  double parsed = 0.0;
  if (!parseStrictReal(value, &parsed)) {
    *error = "--" + name + ": '" + value + "' is not a number";
    return false;
  }
  const float v = static_cast<float>(parsed);
  if (std::isnan(v) || v < lo || v > hi) {
    *error = "--" + name + ": " + value + " is outside " + shortestReal(lo) + " .. " +
             shortestReal(hi);
    return false;
  }
  *out = v;
  return true;
}

bool dateAfter(const CalendarDate &a, const CalendarDate &b) {
  if (a.year != b.year) return a.year > b.year;
  if (a.month != b.month) return a.month > b.month;
  return a.day > b.day;
}

}  // namespace

ArgsOutcome parseOverflightsArgs(int argc, char **argv, PlannerOptions *options,
                                 std::string *error) {
  bool seen[kOptionCount] = {};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h") {
      return ArgsOutcome::kHelp;
    }
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      *error = "unexpected argument '" + arg + "' (every setting is an option, see --help)";
      return ArgsOutcome::kBadUsage;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos
                                                                       : equals - 2);
    int index = -1;
    for (int k = 0; k < kOptionCount; ++k) {
      if (name == kOptions[k].name) {
        index = k;
      }
    }
    if (index < 0) {
      *error = "unknown option '--" + name + "'";
      return ArgsOutcome::kBadUsage;
    }
    const OptionSpec &known = kOptions[index];
    std::string valueText;
    if (known.takesValue) {
      if (equals != std::string::npos) {
        valueText = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        valueText = argv[++i];
      } else {
        *error = "option '--" + name + "' needs a value";
        return ArgsOutcome::kBadUsage;
      }
    } else if (equals != std::string::npos) {
      *error = "option '--" + name + "' takes no value";
      return ArgsOutcome::kBadUsage;
    }
    if (seen[index]) {
      *error = "option '--" + name + "' given more than once";
      return ArgsOutcome::kBadUsage;
    }
    seen[index] = true;

    const char *value = valueText.c_str();
    switch (known.id) {
      case Opt::kHelp:
        return ArgsOutcome::kHelp;
      case Opt::kVersion:
        return ArgsOutcome::kVersion;
      case Opt::kStart:
        if (!readDate(name, value, &options->start, error)) return ArgsOutcome::kBadUsage;
        break;
      case Opt::kStop:
        if (!readDate(name, value, &options->stop, error)) return ArgsOutcome::kBadUsage;
        break;
      case Opt::kLat:
        if (!readReal(name, value, -90.0f, 90.0f, &options->latitude, error)) {
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kLon:
        if (!readReal(name, value, -360.0f, 360.0f, &options->longitude, error)) {
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kRadius:
        if (!readReal(name, value, 0.0f, 800.0f, &options->radius, error)) {
          return ArgsOutcome::kBadUsage;
        }
        break;
      case Opt::kBand:
        options->band = true;
        break;
      case Opt::kData:
        if (valueText.empty()) {
          *error = "--data: the directory name is empty";
          return ArgsOutcome::kBadUsage;
        }
        options->dataDir = valueText;
        break;
      case Opt::kMap:
        if (valueText.empty()) {
          *error = "--map: the file name is empty";
          return ArgsOutcome::kBadUsage;
        }
        options->mapFile = valueText;
        break;
      case Opt::kMapFigure:
        if (valueText != "passes" && valueText != "day_passes" && valueText != "max_gap_h" &&
            valueText != "mean_gap_h") {
          *error = "--map-figure: '" + valueText +
                   "' is not one of passes, day_passes, max_gap_h, mean_gap_h";
          return ArgsOutcome::kBadUsage;
        }
        options->mapFigure = valueText;
        break;
      case Opt::kTz:
        if (valueText.empty()) {
          *error = "--tz: the zone name is empty (an IANA name such as America/New_York)";
          return ArgsOutcome::kBadUsage;
        }
        options->timeZone = valueText;
        break;
      case Opt::kFormat:
        if (valueText == "text") {
          options->format = OutputFormat::kText;
        } else if (valueText == "csv") {
          options->format = OutputFormat::kCsv;
        } else if (valueText == "json") {
          options->format = OutputFormat::kJson;
        } else if (valueText == "ics") {
          options->format = OutputFormat::kIcs;
        } else if (valueText == "kml") {
          options->format = OutputFormat::kKml;
        } else {
          *error = "--format: '" + valueText + "' is not one of text, csv, json, ics, kml";
          return ArgsOutcome::kBadUsage;
        }
        break;
    }
  }

  std::string missing;
  for (Opt required : {Opt::kStart, Opt::kStop, Opt::kLat, Opt::kLon, Opt::kRadius}) {
    for (int k = 0; k < kOptionCount; ++k) {
      if (kOptions[k].id == required && !seen[k]) {
        missing += (missing.empty() ? "--" : ", --") + std::string(kOptions[k].name);
      }
    }
  }
  if (!missing.empty()) {
    *error = "missing " + missing;
    return ArgsOutcome::kBadUsage;
  }
  if (dateAfter(options->start, options->stop)) {
    *error = "the start date follows the stop date";
    return ArgsOutcome::kBadUsage;
  }
  return ArgsOutcome::kRun;
}
