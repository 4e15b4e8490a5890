// QTK_TD_ASCIItime_BtoA and QTK_TD_ASCIItime_AtoB: date rewrites between the two forms.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qtk_time.h"

namespace {

// An accepted text and the whole text expected back; the status expected with it is TIME_OK.
struct RewriteRow {
  const char *input;
  const char *output;
};

// A refused text and its status. No output is listed, since a refusal must leave the area alone.
struct StatusRow {
  const char *input;
  int expected;
};

// Occurs in none of the expected outputs, so a byte that still holds it can be taken as not
// written.
constexpr char kSentinel = '#';

// Rewrites `input` (held in a heap block of exactly its size, so that AddressSanitizer sees
// any read past its terminator) into an area pre-filled with a sentinel, and returns the
// status; `area` receives the whole area afterwards.
int rewriteInto(int (*routine)(const char *, char *), const char *input, std::vector<char> &area) {
  const std::size_t size = std::strlen(input) + 1;
  std::unique_ptr<char[]> in(new char[size]);
  std::memcpy(in.get(), input, size);
  area.assign(size + 16, kSentinel);
  const int status = routine(in.get(), area.data());
  EXPECT_EQ(std::memcmp(in.get(), input, size), 0) << "input modified: " << input;
  return status;
}

// The area holds `expected` and its terminator, and not one byte beyond is touched.
void expectExactOutput(const std::vector<char> &area, const char *expected) {
  const std::size_t length = std::strlen(expected);
  // Leaves this function when the area is too small, because the checks below read up to index
  // length.
  ASSERT_GE(area.size(), length + 1);
  EXPECT_EQ(std::string(area.data(), length), expected);
  EXPECT_EQ(area[length], '\0');
  for (std::size_t k = length + 1; k < area.size(); ++k) {
    EXPECT_EQ(area[k], kSentinel) << "byte " << k << " written beyond the output";
  }
}

// Starts at byte 0, so a refusal may not store even an empty string.
void expectUntouched(const std::vector<char> &area) {
  for (std::size_t k = 0; k < area.size(); ++k) {
    EXPECT_EQ(area[k], kSentinel) << "byte " << k << " written on failure";
  }
}

}  // namespace

TEST(AsciiTimeBtoA, RewritesTheOrdinalDateAndCopiesTheRestUnchanged) {
  // Days around the ends of January and February show the leap rule: day 60 is 31 + 29, or 29
  // February, in 2000, but 1 March in 1999, whose first two months have 59 days. Day 341 of 1997
  // is 7 December, as 334 days come before that month.
  const RewriteRow rows[] = {
      {"1997-032", "1997-02-01"},
      {"1997-001", "1997-01-01"},
      {"1997-031", "1997-01-31"},
      {"1997-059", "1997-02-28"},
      {"1999-060", "1999-03-01"},
      {"2000-060T12:00:00Z", "2000-02-29T12:00:00Z"},
      {"2000-061", "2000-03-01"},
      {"1997-341", "1997-12-07"},
      {"1997-365Z", "1997-12-31Z"},
      {"2000-366T23:59:59.999999Z", "2000-12-31T23:59:59.999999Z"},
      {"1998-365T23:59:60.5Z", "1998-12-31T23:59:60.5Z"},
      {"1900-060", "1900-03-01"},  // 1900 is a common year
      {"0000-060", "0000-02-29"},  // year 0 is a leap year
      {"1997-181T10", "1997-06-30T10"},
      {"1997-182T10:30", "1997-07-01T10:30"},
      // Everything after the examined window and after the Z is carried along.
      {"1997-341T00:00:00Zanything after", "1997-12-07T00:00:00Zanything after"},
      {"1997-341T00:00:00.123456789012345Z", "1997-12-07T00:00:00.123456789012345Z"},
  };
  for (const RewriteRow &row : rows) {
    std::vector<char> area;
    EXPECT_EQ(rewriteInto(QTK_TD_ASCIItime_BtoA, row.input, area), TIME_OK) << row.input;
    expectExactOutput(area, row.output);
  }
}

TEST(AsciiTimeAtoB, RewritesTheCalendarDateAndCopiesTheRestUnchanged) {
  // The inverse sums: 1 March is day 61 in 2000 and day 60 in 1999 and 1900. In the last row the
  // fraction runs past the 27 characters that QTK_TD_timeCheck examines, and what lies beyond them
  // must still be copied.
  const RewriteRow rows[] = {
      {"2000-03-01T00:00:00.000000Z", "2000-061T00:00:00.000000Z"},
      {"1999-12-31", "1999-365"},
      {"2000-12-31", "2000-366"},
      {"1997-01-31", "1997-031"},
      {"1997-02-01", "1997-032"},
      {"2000-02-29T12:00:00Z", "2000-060T12:00:00Z"},
      {"1999-03-01", "1999-060"},
      {"1900-03-01", "1900-060"},
      {"1997-12-07T10", "1997-341T10"},
      {"1998-12-31T23:59:60.5Z", "1998-365T23:59:60.5Z"},
      {"1997-12-07T00:00:00.1234567890123Zx", "1997-341T00:00:00.1234567890123Zx"},
  };
  for (const RewriteRow &row : rows) {
    std::vector<char> area;
    EXPECT_EQ(rewriteInto(QTK_TD_ASCIItime_AtoB, row.input, area), TIME_OK) << row.input;
    expectExactOutput(area, row.output);
  }
}

TEST(AsciiTimeRewrites, RoundTripEveryDayOfALeapAndACommonYear) {
  for (int year : {1999, 2000}) {
    const int yearLength = year == 2000 ? 366 : 365;
    for (int doy = 1; doy <= yearLength; ++doy) {
      char b[32];
      // The form B text has 20 characters and its form A 22, so both fit their buffers with the
      // terminator.
      std::snprintf(b, sizeof b, "%04d-%03dT06:07:08.5Z", year, doy);
      char a[40];
      char back[40];
      // Each rewrite fills the buffer that the next call reads, so a failure must stop the test.
      ASSERT_EQ(QTK_TD_ASCIItime_BtoA(b, a), TIME_OK) << b;
      // TIME_OK also settles the form, since a valid form B text would give TIME_IS_FORMAT_B.
      ASSERT_EQ(QTK_TD_timeCheck(a), TIME_OK) << a;
      ASSERT_EQ(QTK_TD_ASCIItime_AtoB(a, back), TIME_OK) << a;
      EXPECT_STREQ(back, b);
    }
  }
}

TEST(AsciiTimeRewrites, RefuseTheOtherFormAndFaultyTextLeavingTheOutputUntouched) {
  // The last three rows have the right form and fail on a value: day 366 of a common year, day 0,
  // and hour 24. So the time of day is checked too, although a rewrite only copies it.
  const StatusRow toA[] = {
      {"1997-12-07T00:00:00Z", TIME_BAD_FORMAT},  // already form A
      {"1997-12-07", TIME_BAD_FORMAT},
      {"1997-341T", TIME_BAD_FORMAT},
      {"", TIME_BAD_FORMAT},
      {"1999-366", TIME_BAD_VALUE},
      {"1997-000", TIME_BAD_VALUE},
      {"1997-341T24:00:00", TIME_BAD_VALUE},
  };
  for (const StatusRow &row : toA) {
    std::vector<char> area;
    EXPECT_EQ(rewriteInto(QTK_TD_ASCIItime_BtoA, row.input, area), row.expected) << row.input;
    expectUntouched(area);
  }
  // Second 60 is accepted only at 23:59, so 12:00:60 is a bad value even on 31 December.
  const StatusRow toB[] = {
      {"1997-341T00:00:00Z", TIME_BAD_FORMAT},  // already form B
      {"1997-341", TIME_BAD_FORMAT},
      {"1997-12-07T", TIME_BAD_FORMAT},
      {"", TIME_BAD_FORMAT},
      {"1999-02-29", TIME_BAD_VALUE},
      {"1997-12-31T12:00:60", TIME_BAD_VALUE},
  };
  for (const StatusRow &row : toB) {
    std::vector<char> area;
    EXPECT_EQ(rewriteInto(QTK_TD_ASCIItime_AtoB, row.input, area), row.expected) << row.input;
    expectUntouched(area);
  }
}
