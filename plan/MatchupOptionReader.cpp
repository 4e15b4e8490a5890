// MatchupOptionReader: the options of a matchups run, read by name with the command line's
// checks and texts.
//
// Given:    name     the option's name without its dashes
//           value    its text, or null for a flag
// Returned: kindOf: kValue for observations, within, radius, format, threads, shard; kFlag
//           for all; kUnknown for any other name
//           read: true with the value in the request; false with *error (one line, no
//           newline, without the program's name)
// Notes:    1. --radius, --threads and --shard are read by PlanOptionReader, so that their
//              values and their faults are word for word those of a sites run.
//           2. --within: a decimal number of minutes (parseStrictReal), 0 ..
//              mission::kMaxMatchupWindowMinutes: "--within: '-1' is outside 0 .. 43200".
//           3. --format: csv or json only: "--format: 'kml' is not one of csv, json (a
//              matchups run)".
//           4. --observations: the file's name, not empty; request.observations becomes
//              given (empty) for the caller to fill with the file's records.
// Calls:    PlanOptionReader, parseStrictReal, shortestReal.
#if KOVA_HAVE_AREA
#include <algorithm>
#include <cmath>

#include "plan_matchups.h"
#include "plan_texts.h"

namespace kova {

namespace {

struct OptionSpec {
  const char *name;
  bool takesValue;
};

const OptionSpec kOptions[] = {
    {"observations", true}, {"within", true}, {"radius", true}, {"format", true},
    {"threads", true},      {"shard", true},  {"all", false},
};

}  // namespace

PlanOptionKind MatchupOptionReader::kindOf(const std::string &name) {
  for (const OptionSpec &option : kOptions) {
    if (name == option.name)
      return option.takesValue ? PlanOptionKind::kValue : PlanOptionKind::kFlag;
  }
  return PlanOptionKind::kUnknown;
}

bool MatchupOptionReader::read(const std::string &name, const std::string *value,
                               std::string *error) {
  const PlanOptionKind kind = kindOf(name);
  if (kind == PlanOptionKind::kUnknown) {
    *error = "unknown option '--" + name + "'";
    return false;
  }
  if (kind == PlanOptionKind::kValue && value == nullptr) {
    *error = "option '--" + name + "' needs a value";
    return false;
  }
  if (kind == PlanOptionKind::kFlag && value != nullptr) {
    *error = "option '--" + name + "' takes no value";
    return false;
  }
  if (std::find(seen_.begin(), seen_.end(), name) != seen_.end()) {
    *error = "option '--" + name + "' given more than once";
    return false;
  }
  seen_.push_back(name);
  MatchupRequest &r = *request_;
  const std::string text = value != nullptr ? *value : std::string();

  if (name == "all") {
    r.all = true;
    return true;
  }
  if (name == "observations") {
    if (text.empty()) {
      *error = "--observations: the file name is empty";
      return false;
    }
    if (!r.observations) r.observations.emplace();
    return true;
  }
  if (name == "within") {
    double minutes = 0.0;
    if (!parseStrictReal(text.c_str(), &minutes)) {
      *error = "--within: '" + text + "' is not a number of minutes";
      return false;
    }
    if (!(minutes >= 0.0 && minutes <= mission::kMaxMatchupWindowMinutes)) {
      *error = "--within: " + text + " is outside 0 .. " +
               shortestReal(mission::kMaxMatchupWindowMinutes);
      return false;
    }
    r.withinMinutes = minutes;
    return true;
  }
  if (name == "format") {
    if (text == "csv") {
      r.format = PlanFormat::kCsv;
    } else if (text == "json") {
      r.format = PlanFormat::kJson;
    } else {
      *error = "--format: '" + text + "' is not one of csv, json (a matchups run)";
      return false;
    }
    return true;
  }
  // radius, threads, shard: a sites run's words (note 1).
  PlanRequest scratch;
  PlanOptionReader reader(&scratch);
  if (!reader.read(name, value, error)) return false;
  if (name == "radius") r.radius = scratch.radius;
  if (name == "threads") r.threads = scratch.threads;
  if (name == "shard") r.shard = scratch.shard;
  return true;
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
