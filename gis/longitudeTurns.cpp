// longitudeTurns: the whole turns that make a path's longitudes continuous (internal).
//
// Given:    path    positions, longitudes in any frame (wrapped into -180 .. 180,
//                   unwrapped beyond it, or a mix), finite
// Returned: (value) turns[i], a whole number of 360-degree turns (a double): the first 0,
//                   each next one the previous position's turns unless the step from the
//                   previous position is more than 180 degrees of longitude, when it is
//                   changed by as few turns as bring the step within 180 degrees
// Notes:    Consecutive positions are thus joined the short way round; a step of exactly
//           180 degrees keeps its direction as given.
#include <cmath>

#include "gis_internal.h"

namespace kova {
namespace gisdetail {

std::vector<double> longitudeTurns(const GeoPath &path) {
  std::vector<double> turns(path.size(), 0.0);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const double previous = path[i - 1].lon + 360.0 * turns[i - 1];
    double t = turns[i - 1];
    const double step = path[i].lon + 360.0 * t - previous;
    if (std::fabs(step) > 180.0) t -= std::round(step / 360.0);
    turns[i] = t;
  }
  return turns;
}
}  // namespace gisdetail
}  // namespace kova
