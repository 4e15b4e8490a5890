// shownText: a user's value as every message quotes it, on one line and cut between UTF-8
// characters.
#include <gtest/gtest.h>

#include <string>

#include "shown_text.h"

namespace {

TEST(ShownText, OneLineAndCutBetweenCharacters) {
  const std::string a38(38, 'a');
  const std::string a39(39, 'a');
  const std::string a40(40, 'a');
  struct Row {
    const char *what;
    std::string text;
    std::size_t longest;
    std::string shown;
  };
  const Row rows[] = {
      {"plain text", "lat,lon \"x\"", 40, "lat,lon \"x\""},
      {"line breaks and tabs", "x\ny\r\tz", 40, "x\\ny\\r\\tz"},
      {"other control bytes and DEL", std::string("\x01\x1F\x7F", 3), 40, "\\x01\\x1F\\x7F"},
      {"a NUL byte", std::string("a\0b", 3), 40, "a\\x00b"},
      {"exactly the longest", a40, 40, a40},
      {"one byte more", a40 + "b", 40, a40 + "..."},
      {"the cut splits a two-byte character", a39 + "\xC3\xA9" + "b", 40, a39 + "..."},
      {"the cut splits a three-byte character", a38 + "\xE2\x82\xAC" + "b", 40, a38 + "..."},
      {"a character ending at the cut stays", a38 + "\xC3\xA9" + "bc", 40, a38 + "\xC3\xA9..."},
      {"continuation bytes without a lead byte go", a38 + "\x82\x82" + "b", 40, a38 + "..."},
      {"npos: the whole text, however long", std::string(500, 'x') + "\n", std::string::npos,
       std::string(500, 'x') + "\\n"},
      {"escapes count as the byte they stand for", "\n\n\n", 2, "\\n\\n..."},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(kova_io::shownText(row.text, row.longest), row.shown);
  }
  EXPECT_EQ(kova_io::shownText(a40 + "b"), a40 + "...");  // 40 bytes unless told otherwise
}

}  // namespace
