// parseDecimal: a decimal number field, read strictly.
//
// Given:    text    the field, surrounding blanks already removed
// Returned: *value  the number (written on success only)
//           (function) true when the whole text is one decimal number
// Notes:    Accepted: an optional sign, digits with an optional fraction (or a point followed
//           by digits), an optional exponent "e" or "E" with an optional sign and digits:
//           "30.5", "-80.5", "+1e2", ".5", "5.". Refused: empty text, blanks, a trailing
//           character, a lone sign or point, hexadecimal, "nan" and "inf" (the rules of the
//           sites file's numbers). std::from_chars rounds correctly and never looks at the
//           C locale; a value beyond the double range reads as an infinity, which the
//           caller's range check refuses.
// Calls:    std::from_chars.
#include <charconv>
#include <limits>

#include "area_detail.h"

namespace kova {
namespace area_detail {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool parseDecimal(const std::string &text, double *value) {
  std::size_t p = 0;
  const std::size_t n = text.size();
  const bool negative = p < n && text[p] == '-';
  if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
  const std::size_t numberStart = p;
  std::size_t digits = 0;
  while (p < n && isDigit(text[p])) ++p, ++digits;
  if (p < n && text[p] == '.') {
    ++p;
    while (p < n && isDigit(text[p])) ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < n && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
    std::size_t exponentDigits = 0;
    while (p < n && isDigit(text[p])) ++p, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (p != n) return false;
  // from_chars takes no leading "+"; the sign is put back afterwards.
  double parsed = 0.0;
  const char *first = text.data() + numberStart;
  const char *last = text.data() + n;
  const std::from_chars_result result = std::from_chars(first, last, parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range: an infinity when the number is large (refused by any range
    // check), zero when it is tiny. Its decimal order of magnitude decides which.
    long long order = 0;
    std::size_t q = numberStart;
    while (q < n && text[q] == '0') ++q;
    while (q < n && isDigit(text[q])) ++q, ++order;
    if (order == 0 && q < n && text[q] == '.') {
      ++q;
      while (q < n && text[q] == '0') ++q, --order;
    }
    const std::size_t e = text.find_first_of("eE", numberStart);
    if (e != std::string::npos) {
      long long exponent = 0;
      std::size_t k = e + 1;
      const bool minus = text[k] == '-';
      if (text[k] == '+' || text[k] == '-') ++k;
      for (; k < n && exponent < 100000; ++k) exponent = exponent * 10 + (text[k] - '0');
      order += minus ? -exponent : exponent;
    }
    parsed = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc() || result.ptr != last) {
    return false;
  }
  *value = negative ? -parsed : parsed;
  return true;
}

}  // namespace area_detail
}  // namespace kova
