// kova::planMapFigure: the figure a region's map and KML colour the cells by.
//
// Given:    request  the request
// Returned: (function) the figure given, else passes
// Calls:    nothing.
#include "plan.h"

namespace kova {

MapFigure planMapFigure(const PlanRequest &request) {
  return request.mapFigure.value_or(MapFigure::kPasses);
}

}  // namespace kova
