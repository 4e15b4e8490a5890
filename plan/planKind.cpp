// kova::planKind: the kind of run a request asks for.
//
// Given:    request  the request
// Returned: (function) kSites when it holds sites, else kRegion when it holds a region, else
//           kArea when it holds an area, else kBand for the band search, else kPoint
// Notes:    A request holding both sites and a region is refused by validatePlanRequest.
// Calls:    nothing.
#include "plan.h"

namespace kova {

PlanKind planKind(const PlanRequest &request) {
  if (request.sites) return PlanKind::kSites;
  if (request.region) return PlanKind::kRegion;
  if (request.area) return PlanKind::kArea;
  return request.band ? PlanKind::kBand : PlanKind::kPoint;
}

}  // namespace kova
