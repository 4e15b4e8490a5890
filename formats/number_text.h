// number_text.h: numbers appended to a text buffer without the printf family, for the
// writers of many rows (internal to the formats library).
//
// Every routine writes with std::to_chars into a small buffer on the stack and appends it,
// so that a row or a chunk grows in one std::string without temporaries. The texts are the
// ones the writers have always made: integers in decimal, reals in their shortest exact form
// (the same as shortestReal), and fixed decimals correctly rounded from the binary value,
// ties to even, which is what printf's "%.Nf" writes.
#ifndef KOVA_FORMATS_NUMBER_TEXT_H
#define KOVA_FORMATS_NUMBER_TEXT_H

#include <charconv>
#include <string>

namespace kova {
namespace numtext {

// An integer in decimal, as std::to_string writes it.
inline void appendInteger(std::string *out, long long value) {
  char buffer[24];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out->append(buffer, r.ptr);
}

// The shortest text that reads back as the same double (or float): shortestReal's text.
inline void appendShortest(std::string *out, double value) {
  char buffer[32];  // the longest shortest form of a double is 24 characters
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out->append(buffer, r.ptr);
}
inline void appendShortest(std::string *out, float value) {
  char buffer[32];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out->append(buffer, r.ptr);
}

}  // namespace numtext
}  // namespace kova

#endif  // KOVA_FORMATS_NUMBER_TEXT_H
