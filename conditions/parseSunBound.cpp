// parseSunBound: a bound on the sun's elevation, degrees, read strictly.
//
// Given:    text      the value as typed ("-6", "0", "12.5", "+1e1")
// Returned: *degrees  the number (written on success only)
//           *problem  on failure: code kBadSunBound and "'TEXT' is not a number of degrees"
//                     or "TEXT is outside -90 .. 90 (degrees of the sun's elevation)"
//           (function) true for one decimal number within -90 .. 90
// Notes:    A number is an optional sign, digits with an optional fraction (or a point and
//           digits) and an optional exponent, and nothing else: no white space, no unit, no
//           hexadecimal, "nan" or "inf", as every number of the command line is read. The
//           digits are converted by strtod, which rounds correctly; a value beyond the
//           range of a double reads as infinite and is outside.
// Calls:    nothing.
#include <cstdlib>

#include "kova_conditions.h"
#include "quoted_value.h"

namespace kova {

namespace {

constexpr double kLowest = -90.0;
constexpr double kHighest = 90.0;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether text has the shape of a decimal number (sign, digits, fraction, exponent).
bool decimalShape(const std::string &text) {
  std::size_t k = 0;
  const std::size_t n = text.size();
  if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
  std::size_t digits = 0;
  for (; k < n && isDigit(text[k]); ++k) ++digits;
  if (k < n && text[k] == '.') {
    for (++k; k < n && isDigit(text[k]); ++k) ++digits;
  }
  if (digits == 0) return false;
  if (k < n && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    std::size_t exponentDigits = 0;
    for (; k < n && isDigit(text[k]); ++k) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return k == n;
}

}  // namespace

bool parseSunBound(const std::string &text, double *degrees, ConditionProblem *problem) {
  if (!decimalShape(text)) {
    problem->code = ConditionError::kBadSunBound;
    problem->message = conditions_detail::quotedValue(text) + " is not a number of degrees";
    return false;
  }
  // The shape holds no NUL, so strtod reads exactly the text.
  const double value = std::strtod(text.c_str(), nullptr);
  if (!(value >= kLowest && value <= kHighest)) {
    problem->code = ConditionError::kBadSunBound;
    problem->message = conditions_detail::shownValue(text) +
                       " is outside -90 .. 90 (degrees of the sun's elevation)";
    return false;
  }
  *degrees = value;
  return true;
}

}  // namespace kova
