// kova::searchedRadius: the radius a query searches for the radius it gives.
//
// Given:    radius  km, 0 .. 800 (single precision, as a Query holds it)
// Returned: (function) 20 * n km, n the search's step count (searchStepCount): the
//           Result::radiusUsed of every query with this radius
// Calls:    searchStepCount.
#include "kova_search.h"
#include "pass_search.h"

namespace kova {

float searchedRadius(float radius) {
  searchStepCount(&radius);
  return radius;
}

}  // namespace kova
