// swathReach: how far from the equator the swath of one width reaches, to 0.1 degree.
//
// Given:    params the swath model's parameters as the search read them
//           width  swath width, km (40 for the narrowest step of 20 km)
// Returned: (function) the largest latitude L, a whole number of tenths of a degree, such
//           that the swath bounds accept every point latitude of 0, 0.1, ..., L degrees, north
//           and south (latitudeWithinSwath); 0 when they refuse even the equator
// Notes:    Found from the bounds routine itself rather than from a formula, so that the
//           figure follows the parameter file the search read. With the shipped (default)
//           parameters the narrowest step's reach is 35.3 degrees. At most 901 pairs of
//           bounds calls, each a few trigonometric functions.
// Calls:    latitudeWithinSwath.
#include "pass_search.h"
#include "swath_model.h"

namespace {
constexpr int kTenthsPerDegree = 10;
constexpr int kMaxTenths = 90 * kTenthsPerDegree;
}  // namespace

double swathReach(const SwathParams &params, float width) {
  int reached = -1;
  for (int tenths = 0; tenths <= kMaxTenths; ++tenths) {
    const float latitude = static_cast<float>(static_cast<double>(tenths) / kTenthsPerDegree);
    if (!latitudeWithinSwath(params, width, latitude) ||
        !latitudeWithinSwath(params, width, -latitude)) {
      break;
    }
    reached = tenths;
  }
  return reached < 0 ? 0.0 : static_cast<double>(reached) / kTenthsPerDegree;
}
