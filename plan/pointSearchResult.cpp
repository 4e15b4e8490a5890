// kova::pointSearchResult: the search's answer for one point of a run, as it was found.
//
// Given:    point    a point of a run that was searched (runPlan)
// Returned: (value)  a kova::Result that is ok, with the point's orbit status, radius and
//           orbit range, its messages, and its passes (those of its records)
// Notes:    What kova::finderReport takes, so that a point's text report is the finder's; a
//           point beyond the swath's reach has no passes and no bounds error, and its report
//           says so as the finder's would for no pass found.
// Calls:    nothing.
#include "plan.h"

namespace kova {

kova::Result pointSearchResult(const PlanPoint &point) {
  kova::Result result;
  result.ok = true;
  result.orbitStatus = point.orbitStatus;
  result.radiusUsed = point.radiusUsed;
  result.firstOrbit = point.firstOrbit;
  result.lastOrbit = point.lastOrbit;
  result.messages = point.messages;
  if (point.reportPasses) {
    result.passes = *point.reportPasses;
    return result;
  }
  result.passes.reserve(point.passes.size());
  for (const PassRecord &record : point.passes) result.passes.push_back(record.pass);
  return result;
}

}  // namespace kova
