// shown_text.h: shownText, a value as a message shows it (every library's messages that quote
// what a user gave: a CSV field, a header name, a query parameter, a parser's reason).
#ifndef KOVA_FILEIO_SHOWN_TEXT_H
#define KOVA_FILEIO_SHOWN_TEXT_H

#include <cstddef>
#include <string>

namespace kova_io {

// The longest part of a value a message quotes, bytes, unless the caller says otherwise.
constexpr std::size_t kShownTextBytes = 40;

// A value on one line (control characters as \n, \r, \t or \xNN) and at most `longest` bytes
// of it (then "...", cut between UTF-8 characters); see shownText.cpp.
std::string shownText(const std::string &text, std::size_t longest = kShownTextBytes);

}  // namespace kova_io

#endif  // KOVA_FILEIO_SHOWN_TEXT_H
