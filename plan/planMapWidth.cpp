// kova::planMapWidth: the width a map drawn as PNG is rendered at.
//
// Given:    request  the request
// Returned: (function) the --map-width given, else mission::kDefaultMapWidthPx, pixels
// Calls:    nothing.
#include "mission.h"
#include "plan.h"

namespace kova {

int planMapWidth(const PlanRequest &request) {
  return request.mapWidthPx.value_or(mission::kDefaultMapWidthPx);
}

}  // namespace kova
