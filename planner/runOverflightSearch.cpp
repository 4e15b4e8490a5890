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
// Calls:    plannerQuery, kova::Search::find, sitePassRecord.
#include "planner.h"
#include "sites.h"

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
    if (!sitePassRecord(table, options.longitude, p, &pass)) {
      *error = "cannot convert the crossing of orbit " + std::to_string(p.orbit) + " to UTC";
      return 1;
    }
    result->passes.push_back(pass);
  }
  return 0;
}
