// matchupsRun: the writers' settings of a matchups request.
//
// Given:    request  the run (validated)
// Returned: (value)  its format (matchupFormat), window, default radius and --all; the header
//                    row only for the first shard, so that the shards' outputs concatenate
//                    to the whole run's
// Calls:    matchupFormat.
#if KOVA_HAVE_AREA
#include "formats.h"

namespace kova {

MatchupsRun matchupsRun(const MatchupRequest &request) {
  MatchupsRun run;
  run.format = matchupFormat(request);
  run.withinMinutes = request.withinMinutes.value_or(0.0);
  run.radius = request.radius;
  run.all = request.all;
  run.header = !request.shard || request.shard->index == 1;
  return run;
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
