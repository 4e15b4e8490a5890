// parseStrictReal: a decimal number typed on the command line, read strictly.
//
// Given:    text    the argument as typed
// Returned: *value  the number (written on success only)
//           (function) true when the whole text is one decimal number; false otherwise.
// Notes:    Accepted: an optional sign, digits with an optional fraction (or a point followed
//           by digits), and an optional exponent "e" or "E" with an optional sign and digits:
//           "30.5", "-80.5", "+1e2", ".5", "5.". Refused: empty text, white space anywhere,
//           a trailing character ("30.5x", "780km"), a lone sign or point, and the forms the
//           C library would also take (hexadecimal, "nan", "inf"), so that what the user
//           typed is either the number meant or an error, never a silent 0. The digits are
//           converted by strtod, which rounds correctly; a value beyond the double range
//           reads as infinite and fails the caller's range check.

#include <cstdlib>
#include "plan.h"

namespace kova {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parseStrictReal(const char *text, double *value) {
  const char *p = text;
  if (*p == '+' || *p == '-') {
    ++p;
  }
  int digits = 0;
  while (isDigit(*p)) {
    ++p;
    ++digits;
  }
  if (*p == '.') {
    ++p;
    while (isDigit(*p)) {
      ++p;
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') {
      ++p;
    }
    int exponentDigits = 0;
    while (isDigit(*p)) {
      ++p;
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  if (*p != '\0') {
    return false;
  }
  *value = std::strtod(text, nullptr);
  return true;
}

}  // namespace kova
