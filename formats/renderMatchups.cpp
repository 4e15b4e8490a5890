// renderMatchups: the whole output of a matchups run held in memory.
//
// Given:    request  the run
//           result   runMatchups' result with its records (the shard's, in order)
// Returned: (value)  matchupsOutputHead, each record's chunk, matchupsOutputTail
// Calls:    matchupsRun, matchupsOutputHead, matchupsRecordChunk, matchupsOutputTail.
#if KOVA_HAVE_AREA
#include "formats.h"

namespace kova {

std::string renderMatchups(const MatchupRequest &request, const MatchupResult &result) {
  const MatchupsRun run = matchupsRun(request);
  std::string out = matchupsOutputHead(run);
  bool first = true;
  for (const MatchupRecord &record : result.records) {
    out += matchupsRecordChunk(run, (*request.observations)[static_cast<std::size_t>(record.index)],
                               record, &first);
  }
  return out + matchupsOutputTail(run);
}

}  // namespace kova
#endif  // KOVA_HAVE_AREA
