// validateMatchupRequest: the whole of a matchups request checked before it runs.
//
// Given:    request  the request, read by MatchupOptionReader or built from values
// Returned: (value)  empty when the request may run; else its first fault, one line
//           without a line break or a program's name: "missing --observations, --within"
//           (what is not given), "--within: W is outside 0 .. 43200", "--radius: R is
//           outside 0 .. 800", "--threads: ...", "--shard: ...", "--format: 'kml' is not one
//           of csv, json (a matchups run)", "--observations: the file has no records"
// Notes:    A request built from values is checked as the reader checks a typed one, so
//           that every front end refuses the same values with the same words. The records
//           themselves are checked by parseObservationsCsv when a file is read; a record
//           given directly is searched as it stands (the search refuses a place out of range).
// Calls:    shortestReal.
#if KOVA_HAVE_AREA
#include <cmath>

#include "plan_matchups.h"
#include "plan_texts.h"

namespace kova {

std::string validateMatchupRequest(const MatchupRequest &request) {
  std::string missing;
  if (!request.observations) missing = "--observations";
  if (!request.withinMinutes) missing += std::string(missing.empty() ? "" : ", ") + "--within";
  if (!missing.empty()) return "missing " + missing;
  const double within = *request.withinMinutes;
  if (!(within >= 0.0 && within <= mission::kMaxMatchupWindowMinutes)) {
    return "--within: " + shortestReal(within) + " is outside 0 .. " +
           shortestReal(mission::kMaxMatchupWindowMinutes);
  }
  if (request.radius &&
      !plantext::within(*request.radius, mission::kMinRadiusKm, mission::kMaxRadiusKm)) {
    return plantext::outside("radius", shortestReal(*request.radius), mission::kMinRadiusKm,
                             mission::kMaxRadiusKm);
  }
  if (request.threads < 0 || request.threads > mission::kMaxThreads) {
    return plantext::badThreads(std::to_string(request.threads));
  }
  if (request.shard) {
    const Shard &s = *request.shard;
    if (s.index < 1 || s.count < 1 || s.index > s.count || s.count > mission::kMaxShards) {
      return plantext::badShard(std::to_string(s.index) + "/" + std::to_string(s.count));
    }
  }
  const PlanFormat format = matchupFormat(request);
  if (format != PlanFormat::kCsv && format != PlanFormat::kJson) {
    return std::string("--format: '") + formatName(format) +
           "' is not one of csv, json (a matchups run)";
  }
  if (request.observations->empty()) return "--observations: the file has no records";
  return std::string();
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
