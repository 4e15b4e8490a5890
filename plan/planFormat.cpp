// kova::planFormat: the format a request's run is written as.
//
// Given:    request  the request
// Returned: (function) the format given; without one, csv for the figures (a region run, or
//           a sites run with stats), else text
// Calls:    nothing.
#include "plan.h"

namespace kova {

PlanFormat planFormat(const PlanRequest &request) {
  if (request.format) return *request.format;
  return request.region || request.area || request.stats ? PlanFormat::kCsv : PlanFormat::kText;
}

}  // namespace kova
