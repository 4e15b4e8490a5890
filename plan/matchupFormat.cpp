// matchupFormat: the format a matchups run is written as.
//
// Given:    request  the run
// Returned: (value)  request.format when given, else PlanFormat::kCsv
// Calls:    nothing.
#if KOVA_HAVE_AREA
#include "plan_matchups.h"

namespace kova {

PlanFormat matchupFormat(const MatchupRequest &request) {
  return request.format.value_or(PlanFormat::kCsv);
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
