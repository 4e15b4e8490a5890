// searchStepCount: the search radius to a number of 20 km steps of swath half-width.
//
// Given:    radius   search radius, km, single precision, by address (0 .. 800 from the
//                    entry point's check)
// Returned: radius   20 * n km, stored in single precision: the radius the search uses
//           (value)  n, 1 .. 40
// Notes:    n = (radius + 10) / 20 in double precision, cut toward zero: the nearest
//           multiple of 20 km, a half step rounding up. A quotient below 1 (radius under
//           10 km, or a NaN, which compares false) is one step, so that the narrowest swath
//           is always searched; a quotient at or above 41 is 40 steps, 800 km. The quotient
//           is compared before it is cut, so no value out of an int's range is converted.
#include "pass_search.h"

int searchStepCount(float *radius) {
  const double quotient = (static_cast<double>(*radius) + 10.0) / kova::mission::kStepKm;
  int n = 1;
  if (quotient >= 1.0) {
    n = quotient >= static_cast<double>(kova::mission::kMaxSteps + 1) ? kova::mission::kMaxSteps
                                                                      : static_cast<int>(quotient);
  }
  *radius = static_cast<float>(kova::mission::kStepKm * n);
  return n;
}
