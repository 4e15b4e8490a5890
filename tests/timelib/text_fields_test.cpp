// The text routines' own reading and writing of form A fields against the C library's: the
// pair QTK_TD_UTCtoUTCjd reads from checked text is the one sscanf with the routine's format
// gives (texts of every accepted length, fractions of a second with every number of digits,
// leap seconds), and the text QTK_TD_UTCjdtoUTC writes is laid out as snprintf with its format
// lays out the same fields (zero padding, the sign of the years before year 0, the length).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "qtk_time.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

std::uint64_t bitsOf(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// The pair of checked form A text as the C library reads its fields.
void pairBySscanf(const char *text, JulianDatePair pair) {
  char working[28] = {};
  std::strncpy(working, text, 27);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0.0;
  std::sscanf(working, "%4d-%2d-%2dT%2d:%2d:%lfZ", &year, &month, &day, &hour, &minute, &second);
  if (second >= 60.0) second = second - 1.0;
  const double secondOfDay = hour * 3600.0 + minute * 60.0 + second;
  pair[1] = secondOfDay / kSecondsPerDay;
  pair[0] = QTK_TD_julday(year, month, day) - 0.5;
}

TEST(TextFields, ReadingChecksTextsGivesTheFieldsSscanfGives) {
  std::mt19937 random(20111115);
  int compared = 0;
  for (int n = 0; n < 40000; ++n) {
    const int year = 1 + static_cast<int>(random() % 9999);
    const int month = 1 + static_cast<int>(random() % 12);
    const int day = 1 + static_cast<int>(random() % 28);
    const int hour = n % 7 == 0 ? 23 : static_cast<int>(random() % 24);
    const int minute = n % 7 == 0 ? 59 : static_cast<int>(random() % 60);
    const int second = n % 7 == 0 ? 60 : static_cast<int>(random() % 60);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07u", year, month, day, hour,
                  minute, second, static_cast<unsigned>(random() % 10000000));
    // Every length the check accepts, with and without the closing Z.
    for (std::size_t length : {10, 13, 16, 19, 21, 22, 23, 24, 25, 26, 27}) {
      for (const char *end : {"", "Z", "Zjunk"}) {
        const std::string cut = std::string(text, length) + end;
        JulianDatePair routine = {-1.0, -1.0};
        const int status = QTK_TD_UTCtoUTCjd(cut.c_str(), routine);
        if (status != TIME_OK && status != TIME_IN_LEAP_SECOND) continue;
        JulianDatePair library = {-1.0, -1.0};
        pairBySscanf(cut.c_str(), library);
        ASSERT_EQ(bitsOf(routine[0]), bitsOf(library[0])) << cut;
        ASSERT_EQ(bitsOf(routine[1]), bitsOf(library[1])) << cut;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 300000);
}

TEST(TextFields, WrittenTextIsLaidOutAsSnprintfLaysItOut) {
  std::mt19937 random(19971207);
  int compared = 0;
  for (int n = 0; n < 200000; ++n) {
    // Days from before year 1 to year 9999, at any fraction of the day, a microsecond either
    // side of a whole second now and then.
    const double day = 1355807.5 + static_cast<double>(random() % 3652425);
    double fraction = static_cast<double>(random()) / 4294967296.0;
    if (n % 5 == 0)
      fraction = (std::floor(fraction * kSecondsPerDay) + 1e-6 * (n % 3)) / kSecondsPerDay;
    const JulianDatePair pair = {day, fraction};
    char routine[40];
    std::memset(routine, 'x', sizeof routine);
    if (QTK_TD_UTCjdtoUTC(pair, 0, routine) != TIME_OK) continue;
    // The fields the routine printed, read back and printed again by the C library.
    int year = 0, month = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0, micro = 0;
    ASSERT_EQ(std::sscanf(routine, "%d-%d-%dT%d:%d:%d.%dZ", &year, &month, &dayOfMonth, &hour,
                          &minute, &second, &micro),
              7)
        << routine;
    char library[40];
    std::memset(library, 'x', sizeof library);
    std::snprintf(library, 28, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", year, month, dayOfMonth, hour,
                  minute, second, micro);
    ASSERT_EQ(std::memcmp(routine, library, sizeof routine), 0) << routine << " / " << library;
    ++compared;
  }
  EXPECT_GT(compared, 150000);
}

}  // namespace
