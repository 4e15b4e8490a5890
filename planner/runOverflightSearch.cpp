// runOverflightSearch: one query of overflights answered by the search library, with each
// pass's crossing and local time as ISO texts rounded to the second.
//
// Given:    search    the Search opened on the data directory and the leap-second table
//           options   dates, point, radius, and which search (point or band)
// Returned: *result   the query, the search's answer (messages, status, radius, orbit range,
//                     passes), and one PassRecord per pass
//           *error    when a crossing cannot be converted to UTC, what failed
//           (function) 0; 1 when the search ended with an error (its message is the last
//                     of result->search.messages) or a crossing does not convert.
// Notes:    The passes are the search's values: orbit, range, segment and direction as
//           enumerations, the crossing at full precision (Pass::crossingTai). The local mean
//           solar time is the search's own shift of it (kova::localMeanSolarTai); both
//           instants are rounded to the second through the Search's table.
// Calls:    plannerQuery, kova::Search::find, kova::localMeanSolarTai, isoUtcFromTai,
//           kova::directionName.
#include "planner.h"

namespace {

bool conversionOk(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

}  // namespace

int runOverflightSearch(const kova::Search &search, const PlannerOptions &options,
                        SearchResult *result, std::string *error) {
  result->query = plannerQuery(options);
  result->search = search.find(result->query);
  const kova::Result &found = result->search;
  result->orbitStatus = found.orbitStatus;
  result->radiusUsed = found.radiusUsed;
  result->firstOrbit = found.firstOrbit;
  result->lastOrbit = found.lastOrbit;
  result->passes.clear();
  if (!found.ok) {
    return 1;
  }

  const kova::LeapSecondTable &table = search.leapSeconds();
  for (const kova::Pass &p : found.passes) {
    PassRecord pass;
    pass.pass = p;
    pass.ascending = p.segment == kova::Segment::kAscending;
    pass.direction = kova::directionName(p.direction);
    std::string local;
    const double localInstant = kova::localMeanSolarTai(options.longitude, p.crossingTai);
    if (!conversionOk(isoUtcFromTai(table, p.crossingTai, &pass.crossingUtc)) ||
        !conversionOk(isoUtcFromTai(table, localInstant, &local))) {
      *error = "cannot convert the crossing of orbit " + std::to_string(p.orbit) + " to UTC";
      return 1;
    }
    pass.lmst = local.substr(11, 8);
    result->passes.push_back(pass);
  }
  return 0;
}
