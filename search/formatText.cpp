// formatText: printf's formatting into a string.
//
// Given:    format and its arguments, as for printf
// Returned: the text printf would write, of any length (empty when the format is refused).
// Calls:    vsnprintf.
#include <cstdarg>
#include <cstdio>

#include "pass_search.h"

std::string formatText(const char *format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char small[256];
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(length));
  } else if (length >= 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(&text[0], text.size(), format, again);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return text;
}
