// quoted_value.h: a value as the readers' messages show it (internal to the library).
#ifndef KOVA_CONDITIONS_QUOTED_VALUE_H
#define KOVA_CONDITIONS_QUOTED_VALUE_H

#include <string>

namespace kova {
namespace conditions_detail {

// The value for a one-line message: at most kShown bytes of it, then "..." when it is
// longer; a control character is shown as '?', so that no value can break the line or the
// terminal.
inline std::string shownValue(const std::string &value) {
  constexpr std::size_t kShown = 40;
  std::string shown;
  for (std::size_t k = 0; k < value.size() && k < kShown; ++k) {
    const unsigned char c = static_cast<unsigned char>(value[k]);
    shown += (c < 0x20 || c == 0x7F) ? '?' : value[k];
  }
  if (value.size() > kShown) shown += "...";
  return shown;
}

// shownValue between single quotes, for a value that is not of the expected form.
inline std::string quotedValue(const std::string &value) { return "'" + shownValue(value) + "'"; }

}  // namespace conditions_detail
}  // namespace kova

#endif  // KOVA_CONDITIONS_QUOTED_VALUE_H
