// Spacecraft clock and UTC text: QTK_TD_UTCtoKOVA and QTK_TD_KOVAtoUTC, through the
// leap-second table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova_test::LeapSecDir;
using kova_test::threeEntryTable;

constexpr uint32_t kUntouched = 0xDEADBEEFu;

struct TextToClockRow {
  const char *text;
  int status;
  uint32_t seconds;
  uint32_t units;
};

struct StatusRow {
  const char *text;
  int status;
};

}  // namespace

// The table gives TAI-UTC 27 s from 1992-07-01, 31 s from 1997-07-01 and 32 s from
// 1999-01-01, so the leap second of 1998-12-31 ends at TaiSeconds 189302405.
TEST(UtcToKova, ConvertsFormAAndFormBTextIncludingALeapSecond) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const TextToClockRow rows[] = {
      {"1993-01-01T00:00:00.000000Z", TIME_OK, 0, 0},
      {"1993-01-01T00:00:00.25Z", TIME_OK, 0, 1073741824u},
      {"1993-001T00:00:01.5", TIME_OK, 1, 2147483648u},
      {"1998-12-31T12:00:00Z", TIME_OK, 189259204u, 0},
      {"1998-12-31T23:59:59.5Z", TIME_OK, 189302403u, 2147483648u},
      {"1998-12-31T23:59:60Z", TIME_OK, 189302404u, 0},
      {"1998-12-31T23:59:60.5Z", TIME_OK, 189302404u, 2147483648u},
      {"1998-365T23:59:60.5Z", TIME_OK, 189302404u, 2147483648u},
      {"1999-01-01T00:00:00Z", TIME_OK, 189302405u, 0},
      {"1999-001", TIME_OK, 189302405u, 0},
      // The clock's last second: 2^32 s after the epoch is 2129-02-07T06:28:11 UTC when
      // TAI-UTC is 32 s.
      {"2129-02-07T06:28:10Z", TIME_OK, 4294967295u, 0},
  };
  for (const TextToClockRow &row : rows) {
    SpacecraftClock clock = {kUntouched, kUntouched};
    EXPECT_EQ(QTK_TD_UTCtoKOVA(row.text, clock), row.status) << row.text;
    EXPECT_EQ(clock[0], row.seconds) << row.text;
    EXPECT_EQ(clock[1], row.units) << row.text;
  }
}

TEST(UtcToKova, WholeSecondsNearTheEpochGiveWholeClockSeconds) {
  // Text to TaiSeconds goes through day fractions, so a whole second can come out a hair
  // below itself; in the first 2^20 s the fraction word then rounds up to 2^32 units, and
  // only carrying the second keeps the clock from running almost one second early.
  LeapSecDir dir;
  dir.write(threeEntryTable());
  for (int day = 1; day <= 12; ++day) {
    for (int second = 0; second < 86400; second += 37) {
      char text[40];
      std::snprintf(text, sizeof text, "1993-01-%02dT%02d:%02d:%02dZ", day, second / 3600,
                    second / 60 % 60, second % 60);
      SpacecraftClock clock = {kUntouched, kUntouched};
      ASSERT_EQ(QTK_TD_UTCtoKOVA(text, clock), TIME_OK) << text;
      const uint32_t expected = static_cast<uint32_t>((day - 1) * 86400 + second);
      ASSERT_EQ(clock[0], expected) << text;
      ASSERT_EQ(clock[1], 0u) << text;
    }
  }
}

TEST(UtcToKova, RefusesTextOutsideTheClockOrFaultyAndLeavesTheClockUntouched) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const StatusRow rows[] = {
      {"1992-12-31T23:59:59Z", TIME_OUT_OF_CLOCK_RANGE},  // before the epoch
      {"1992-12-31T23:59:59.999999Z", TIME_OUT_OF_CLOCK_RANGE},
      {"1970-01-01", TIME_OUT_OF_CLOCK_RANGE},
      {"2129-02-07T06:28:11Z", TIME_OUT_OF_CLOCK_RANGE},  // 2^32 s
      {"9999-12-31T23:59:59Z", TIME_OUT_OF_CLOCK_RANGE},
      {"1997-12-07T00:00:00z", TIME_BAD_FORMAT},
      {"", TIME_BAD_FORMAT},
      {"1997-12-07 00:00:00", TIME_BAD_FORMAT},
      {"1998-12-31T24:00:00Z", TIME_BAD_VALUE},
      {"1999-366", TIME_BAD_VALUE},
      {"1998-12-30T23:59:60Z", TIME_FAILED},  // no leap second at the end of that day
  };
  for (const StatusRow &row : rows) {
    SpacecraftClock clock = {kUntouched, kUntouched};
    EXPECT_EQ(QTK_TD_UTCtoKOVA(row.text, clock), row.status) << row.text;
    EXPECT_EQ(clock[0], kUntouched) << row.text;
    EXPECT_EQ(clock[1], kUntouched) << row.text;
  }
}

TEST(UtcToKova, FailsWithoutALeapSecondTableButRefusesMalformedTextFirst) {
  LeapSecDir dir;
  dir.env().unset();
  SpacecraftClock clock = {kUntouched, kUntouched};
  EXPECT_EQ(QTK_TD_UTCtoKOVA("1999-01-01T00:00:00Z", clock), TIME_FAILED);
  EXPECT_EQ(QTK_TD_UTCtoKOVA("1999-01-01T00:00:00/", clock), TIME_BAD_FORMAT);
  EXPECT_EQ(clock[0], kUntouched);
  EXPECT_EQ(clock[1], kUntouched);
}

TEST(UtcToKova, WritesTheClockAndSaysSoWhenTheEntryUsedIsPredicted) {
  LeapSecDir dir;
  dir.write(threeEntryTable("PREDICTED"));
  SpacecraftClock clock = {kUntouched, kUntouched};
  EXPECT_EQ(QTK_TD_UTCtoKOVA("1999-01-01T00:00:01Z", clock), TIME_PREDICTED_LEAPS);
  EXPECT_EQ(clock[0], 189302406u);
  EXPECT_EQ(clock[1], 0u);
  // Inside the leap second the lookup still uses the 1997 entry, which is observed.
  EXPECT_EQ(QTK_TD_UTCtoKOVA("1998-12-31T23:59:60.5Z", clock), TIME_OK);
  EXPECT_EQ(clock[0], 189302404u);
  // Out of range wins over predicted: nothing written.
  SpacecraftClock untouched = {kUntouched, kUntouched};
  EXPECT_EQ(QTK_TD_UTCtoKOVA("2200-01-01", untouched), TIME_OUT_OF_CLOCK_RANGE);
  EXPECT_EQ(untouched[0], kUntouched);
}

TEST(KovaToUtc, WritesFormATextWithSecond60InsideTheLeapSecond) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  struct Row {
    uint32_t seconds;
    uint32_t units;
    const char *text;
  };
  const Row rows[] = {
      {0, 0, "1993-01-01T00:00:00.000000Z"},
      {189302403u, 2147483648u, "1998-12-31T23:59:59.500000Z"},
      {189302404u, 0, "1998-12-31T23:59:60.000000Z"},
      {189302404u, 2147483648u, "1998-12-31T23:59:60.500000Z"},
      {189302405u, 0, "1999-01-01T00:00:00.000000Z"},
      {0, 4294967295u, "1993-01-01T00:00:01.000000Z"},  // rounds to the microsecond
      {4294967295u, 0, "2129-02-07T06:28:10.000000Z"},
  };
  for (const Row &row : rows) {
    const SpacecraftClock clock = {row.seconds, row.units};
    char text[28];
    EXPECT_EQ(QTK_TD_KOVAtoUTC(clock, text), TIME_OK) << row.seconds << ", " << row.units;
    EXPECT_STREQ(text, row.text);
  }
}

TEST(KovaToUtc, PassesOnTheStatusOfTheTextConversion) {
  LeapSecDir dir;
  dir.write(threeEntryTable("PREDICTED"));
  const SpacecraftClock afterLeap = {189302406u, 0};
  char text[28];
  EXPECT_EQ(QTK_TD_KOVAtoUTC(afterLeap, text), TIME_PREDICTED_LEAPS);
  EXPECT_STREQ(text, "1999-01-01T00:00:01.000000Z");
  dir.env().unset();
  EXPECT_EQ(QTK_TD_KOVAtoUTC(afterLeap, text), TIME_FAILED);
}

TEST(SpacecraftClockText, TextSurvivesTheTripThroughTheClockAcrossALeapSecond) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  // (The lookup takes the instant as one Julian date, whose resolution near 2.45e6 days is
  // about 40 microseconds; the last microseconds before the midnight are left out here.)
  const char *const rows[] = {
      "1998-12-31T23:59:58.250000Z", "1998-12-31T23:59:59.000000Z", "1998-12-31T23:59:59.999900Z",
      "1998-12-31T23:59:60.000000Z", "1998-12-31T23:59:60.000001Z", "1998-12-31T23:59:60.750000Z",
      "1998-12-31T23:59:60.999900Z", "1999-01-01T00:00:00.000000Z", "1999-01-01T00:00:00.500000Z",
      "1993-01-01T00:00:00.000001Z", "2024-02-29T12:34:56.789012Z",
  };
  for (const char *row : rows) {
    SpacecraftClock clock = {kUntouched, kUntouched};
    ASSERT_EQ(QTK_TD_UTCtoKOVA(row, clock), TIME_OK) << row;
    char text[28];
    ASSERT_EQ(QTK_TD_KOVAtoUTC(clock, text), TIME_OK) << row;
    EXPECT_STREQ(text, row);
  }
}
