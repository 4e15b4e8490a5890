// shortestReal: the shortest decimal text of a double or a float that reads back exactly.
//
// Given:    value  any finite value (a NaN or an infinity gives "nan", "inf" or "-inf")
// Returned: the text, in plain or exponent form, whichever std::to_chars finds shortest;
//           parsing it as the same type gives back the identical value.
// Notes:    Used for every real the machine-readable formats carry, so that they hold the
//           search's values to the last bit without trailing noise digits: a float
//           longitude of -80.5 prints as -80.5, and a TAI instant as many digits as its
//           double needs. The float overload keeps the single-precision value as the search
//           tested it (a float printed as a double would show spurious digits).

#include <charconv>
#include "plan.h"

namespace kova {

namespace {

template <typename Real>
std::string shortestText(Real value) {
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string shortestReal(double value) { return shortestText(value); }

std::string shortestReal(float value) { return shortestText(value); }

}  // namespace kova
