// QTK_TD_timeCheck: grammar, form decision, window and value ranges of ASCII time code text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "qtk_time.h"

namespace {

struct CheckRow {
  const char *text;
  int expected;
};

void expectRows(const CheckRow *rows, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    EXPECT_EQ(QTK_TD_timeCheck(rows[k].text), rows[k].expected)
        << "input: \"" << rows[k].text << "\"";
  }
}

// A copy of text in a heap block of exactly strlen + 1 bytes, so that AddressSanitizer
// reports any read past the terminator.
std::unique_ptr<char[]> exactCopy(const char *text) {
  const std::size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> block(new char[size]);
  std::memcpy(block.get(), text, size);
  return block;
}

}  // namespace

TEST(TimeCheck, AcceptsEveryPermittedEndOfTheText) {
  const CheckRow rows[] = {
      {"1997-12-07", TIME_OK},
      {"1997-341", TIME_IS_FORMAT_B},
      {"1997-12-07T10", TIME_OK},
      {"1997-341T10", TIME_IS_FORMAT_B},
      {"1997-12-07T10:30", TIME_OK},
      {"1997-341T10:30", TIME_IS_FORMAT_B},
      {"1997-12-07T00:00:00", TIME_OK},
      {"1997-341T00:00:00", TIME_IS_FORMAT_B},
      {"1997-12-07T00:00:00.0", TIME_OK},
      {"1997-341T00:00:00.0", TIME_IS_FORMAT_B},
      {"1997-12-07T00:00:00Z", TIME_OK},
      {"1997-12-07T00:00:00.123456Z", TIME_OK},
      {"1997-341T00:00:00.123456Z", TIME_IS_FORMAT_B},
      {"1997-12-07Z", TIME_OK},
      {"1997-341Z", TIME_IS_FORMAT_B},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, RefusesTextEndingOnASeparatorOrInsideAField) {
  const CheckRow rows[] = {
      {"1997-12-07T", TIME_BAD_FORMAT},           // ends on "T"
      {"1997-12-07T1", TIME_BAD_FORMAT},          // inside the hour
      {"1997-12-07T10:3", TIME_BAD_FORMAT},       // inside the minute
      {"1997-12-07T10:30:", TIME_BAD_FORMAT},     // ends on ":"
      {"1997-12-07T00:00:00.", TIME_BAD_FORMAT},  // point without a digit
      {"1997-341T", TIME_BAD_FORMAT},
      {"1997-341T00:00:00.", TIME_BAD_FORMAT},
      {"1997-12-0", TIME_BAD_FORMAT},
      {"1997-34", TIME_BAD_FORMAT},
      {"1997-1-07", TIME_BAD_FORMAT},  // position 7 is a digit: form B of length 9
      {"", TIME_BAD_FORMAT},
      {"Z", TIME_BAD_FORMAT},
      {"1997", TIME_BAD_FORMAT},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, RefusesAnyCharacterOtherThanTheOnePrescribed) {
  const CheckRow rows[] = {
      {"1997-12-07T00:00:00z", TIME_BAD_FORMAT},  // lower-case z is no terminator
      {"1997-12-07t00:00:00", TIME_BAD_FORMAT},
      {"1997-12-07T10:00:00/5", TIME_BAD_FORMAT},
      {" 1997-12-07", TIME_BAD_FORMAT},
      {"+1997-12-07", TIME_BAD_FORMAT},
      {"-1997-12-07", TIME_BAD_FORMAT},
      {"1997-12-07 00:00:00", TIME_BAD_FORMAT},
      {"1997/12/07", TIME_BAD_FORMAT},
      {"1997-12-07T00-00-00", TIME_BAD_FORMAT},
      {"1997-12-07T00:00:00.12a", TIME_BAD_FORMAT},
      {"19a7-12-07", TIME_BAD_FORMAT},
      {"1997-3a1", TIME_BAD_FORMAT},
      {"1997-341T00:00:00.12 ", TIME_BAD_FORMAT},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, ExaminesOnlyTheFirst27CharactersAndTheTextBeforeTheFirstZ) {
  const CheckRow rows[] = {
      {"1997-12-07T00:00:00Zabc", TIME_OK},  // after the Z: ignored
      {"1997-12-07T00:00:00Z   !!", TIME_OK},
      {"1997-12-07T00:00:00.1234567", TIME_OK},    // 27 characters, seven digits
      {"1997-12-07T00:00:00.12345678Z", TIME_OK},  // the eighth digit and Z lie outside
      {"1997-12-07T00:00:00.1234567xyz", TIME_OK},
      {"1997-341T00:00:00.123456789", TIME_IS_FORMAT_B},  // nine digits fit in form B
      {"1997-341T00:00:00.123456789x", TIME_IS_FORMAT_B},
      {"1997-12-07T00:00:00.12345Zx", TIME_OK},
      {"1997-12-07ZT00:00:00", TIME_OK},  // cut after the date
      {"1997-12Z-07", TIME_BAD_FORMAT},   // cut at 7: form B of length 7
      {"1997-12-07T00:00:00.12Z:", TIME_OK},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, ChecksFieldValuesInRange) {
  const CheckRow rows[] = {
      {"1997-13-01", TIME_BAD_VALUE},
      {"1997-00-01", TIME_BAD_VALUE},
      {"1997-04-31", TIME_BAD_VALUE},
      {"1997-04-30", TIME_OK},
      {"1997-12-00", TIME_BAD_VALUE},
      {"1997-12-31", TIME_OK},
      {"1997-12-32", TIME_BAD_VALUE},
      {"1997-000", TIME_BAD_VALUE},
      {"1997-365", TIME_IS_FORMAT_B},
      {"1997-12-07T24:00:00", TIME_BAD_VALUE},
      {"1997-12-07T23:00:00", TIME_OK},
      {"1997-12-07T23:60:00", TIME_BAD_VALUE},
      {"1997-12-07T23:59:59.9999999", TIME_OK},
      {"1997-341T24", TIME_BAD_VALUE},
      {"1997-341T23:60", TIME_BAD_VALUE},
      {"0000-01-01", TIME_OK},  // no range limit on the year
      {"9999-12-31T23:59:59Z", TIME_OK},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, AcceptsSecond60OnlyAt2359AndNotAbove60Point99999999) {
  const CheckRow rows[] = {
      {"1997-12-31T23:59:60.5Z", TIME_OK},
      {"1997-12-31T23:59:60", TIME_OK},
      {"1997-12-31T12:00:60Z", TIME_BAD_VALUE},
      {"1997-12-31T23:58:60Z", TIME_BAD_VALUE},
      {"1997-12-31T22:59:60Z", TIME_BAD_VALUE},
      {"1997-12-31T23:59:61Z", TIME_BAD_VALUE},
      {"1997-12-31T23:59:99Z", TIME_BAD_VALUE},
      {"1997-12-31T23:59:60.9999999", TIME_OK},           // seven digits: below the bound
      {"1997-341T23:59:60.99999999", TIME_IS_FORMAT_B},   // exactly the bound
      {"1997-341T23:59:60.999999990", TIME_IS_FORMAT_B},  // the bound with a trailing zero
      {"1997-341T23:59:60.999999991", TIME_BAD_VALUE},
      {"1997-341T23:59:60.999999999", TIME_BAD_VALUE},
      {"1997-341T23:59:60.899999999", TIME_IS_FORMAT_B},
      {"1997-341T12:00:60.5", TIME_BAD_VALUE},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, AppliesTheGregorianLeapRuleToEveryYear) {
  const CheckRow rows[] = {
      {"2000-02-29", TIME_OK},        {"1900-02-29", TIME_BAD_VALUE},
      {"1996-02-29", TIME_OK},        {"1997-02-29", TIME_BAD_VALUE},
      {"1997-02-28", TIME_OK},        {"2000-02-30", TIME_BAD_VALUE},
      {"0000-02-29", TIME_OK},        {"2100-02-29", TIME_BAD_VALUE},
      {"2000-366", TIME_IS_FORMAT_B}, {"1999-366", TIME_BAD_VALUE},
      {"1900-366", TIME_BAD_VALUE},   {"2000-367", TIME_BAD_VALUE},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, ReportsFormatFaultsBeforeValueFaults) {
  const CheckRow rows[] = {
      {"1997-13-01T", TIME_BAD_FORMAT},  // bad month and bad length
      {"1997-13-01T25:61:6x", TIME_BAD_FORMAT},
      {"1997-000T24:00:00.", TIME_BAD_FORMAT},
  };
  expectRows(rows, std::size(rows));
}

TEST(TimeCheck, ReadsNothingBeyondTheTerminatorOfAShortInput) {
  // Each input sits at the very end of its heap block; run under AddressSanitizer this
  // fails on any read past the terminator.
  const CheckRow rows[] = {
      {"", TIME_BAD_FORMAT},          {"1", TIME_BAD_FORMAT},  {"1997-34", TIME_BAD_FORMAT},
      {"1997-341", TIME_IS_FORMAT_B}, {"1997-12-07", TIME_OK}, {"1997-12-07T10:30", TIME_OK},
  };
  for (const CheckRow &row : rows) {
    const std::unique_ptr<char[]> text = exactCopy(row.text);
    EXPECT_EQ(QTK_TD_timeCheck(text.get()), row.expected) << "input: \"" << row.text << "\"";
  }
}

TEST(TimeCheck, LeavesTheInputUnchanged) {
  char text[] = "1997-12-07T00:00:00Zabc";
  const std::string before = text;
  EXPECT_EQ(QTK_TD_timeCheck(text), TIME_OK);
  EXPECT_EQ(std::string(text), before);
}
