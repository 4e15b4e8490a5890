// UTC text to TAI seconds and back (QTK_TD_UTCtoTAI, QTK_TD_TAItoUTC) against a small table:
// TAI-UTC 27 s from 1992-07-01, 31 s from 1997-07-01 and 32 s from 1999-01-01, so that the
// leap second at the end of 1998 and the epoch 1993-01-01 are both inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova_test::leapHeader;
using kova_test::leapLine;
using kova_test::LeapSecDir;
using kova_test::threeEntryTable;

constexpr double kUntouched = -12345.0;  // a caller's value that must survive a refusal

struct TextToSecondsRow {
  const char *text;
  int status;
  double seconds;  // kUntouched: nothing may be written
};

void checkTextToSeconds(const TextToSecondsRow &row) {
  SCOPED_TRACE(row.text);
  TaiSeconds tai = kUntouched;
  EXPECT_EQ(QTK_TD_UTCtoTAI(row.text, &tai), row.status);
  EXPECT_EQ(tai, row.seconds);
}

// For a refused conversion the expected text is 28 '#' characters, the fill left by the checker.
struct SecondsToTextRow {
  double seconds;
  int status;
  const char *text;
};

void checkSecondsToText(const SecondsToTextRow &row) {
  SCOPED_TRACE(row.seconds);
  char text[28];
  std::memset(text, '#', sizeof text);
  EXPECT_EQ(QTK_TD_TAItoUTC(row.seconds, text), row.status);
  EXPECT_EQ(std::string(text, strnlen(text, sizeof text)), row.text);
}

TEST(ConvTextSeconds, UtcTextToTaiSecondsAroundTheEndOf1998LeapSecond) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const TextToSecondsRow rows[] = {
      {"1993-01-01T00:00:00.000000Z", TIME_OK, 0.0},
      {"1998-12-31T12:00:00Z", TIME_OK, 189259204.0},
      {"1998-12-31T23:59:59.5Z", TIME_OK, 189302403.5},
      {"1998-12-31T23:59:60.5Z", TIME_OK, 189302404.5},
      {"1998-365T23:59:60.5Z", TIME_OK, 189302404.5},
      {"1999-01-01T00:00:00Z", TIME_OK, 189302405.0},
      {"1999-001", TIME_OK, 189302405.0},
      {"1998-12-30T23:59:60Z", TIME_FAILED, kUntouched},  // no leap second that day
      {"1998-12-31T24:00:00Z", TIME_BAD_VALUE, kUntouched},
      {"1998-12-31 12:00:00Z", TIME_BAD_FORMAT, kUntouched},
      {"", TIME_BAD_FORMAT, kUntouched},
  };
  for (const TextToSecondsRow &row : rows) {
    checkTextToSeconds(row);
  }
}

TEST(ConvTextSeconds, TaiSecondsToUtcTextWritesTheLeapSecondAsSecond60) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const SecondsToTextRow rows[] = {
      {0.0, TIME_OK, "1993-01-01T00:00:00.000000Z"},
      {-100.0, TIME_OK, "1992-12-31T23:58:20.000000Z"},
      {189302403.5, TIME_OK, "1998-12-31T23:59:59.500000Z"},
      {189302404.0, TIME_OK, "1998-12-31T23:59:60.000000Z"},
      {189302404.5, TIME_OK, "1998-12-31T23:59:60.500000Z"},
      {189302405.0, TIME_OK, "1999-01-01T00:00:00.000000Z"},
      {189259204.0, TIME_OK, "1998-12-31T12:00:00.000000Z"},
  };
  for (const SecondsToTextRow &row : rows) {
    checkSecondsToText(row);
  }
}

TEST(ConvTextSeconds, PredictedEntryIsReportedExceptInsideItsLeapSecond) {
  LeapSecDir dir;
  dir.write(threeEntryTable("PREDICTED"));
  const SecondsToTextRow toText[] = {
      {189302406.0, TIME_PREDICTED_LEAPS, "1999-01-01T00:00:01.000000Z"},
      {189302404.5, TIME_OK, "1998-12-31T23:59:60.500000Z"},
      {189302403.0, TIME_OK, "1998-12-31T23:59:59.000000Z"},
  };
  for (const SecondsToTextRow &row : toText) {
    checkSecondsToText(row);
  }
  const TextToSecondsRow toSeconds[] = {
      // the first lookup, at 23:59:59.5, finds the 1997 entry
      {"1998-12-31T23:59:60.5Z", TIME_OK, 189302404.5},
      {"1999-01-01T00:00:00Z", TIME_PREDICTED_LEAPS, 189302405.0},
  };
  for (const TextToSecondsRow &row : toSeconds) {
    checkTextToSeconds(row);
  }
}

TEST(ConvTextSeconds, SecondRemovedByALoweringEntryIsSkipped) {
  // TAI-UTC drops from 32 s to 31 s at 1999-01-02: 1999-01-01 ends after 23:59:58.
  LeapSecDir dir;
  dir.write(leapHeader() + leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED") +
            leapLine(2451180.5, 31.0, 41317.0, 0.0, "OBSERVED"));
  const TextToSecondsRow toSeconds[] = {
      {"1999-01-01T23:59:58.5Z", TIME_OK, 189388803.5},
      {"1999-01-01T23:59:59.5Z", TIME_FAILED, kUntouched},
      {"1999-01-02T00:00:00.5Z", TIME_OK, 189388804.5},
  };
  for (const TextToSecondsRow &row : toSeconds) {
    checkTextToSeconds(row);
  }
  const SecondsToTextRow toText[] = {
      {189388803.5, TIME_OK, "1999-01-01T23:59:58.500000Z"},
      {189388804.5, TIME_OK, "1999-01-02T00:00:00.500000Z"},
  };
  for (const SecondsToTextRow &row : toText) {
    checkSecondsToText(row);
  }
}

TEST(ConvTextSeconds, UnreadableTableFailsButBadTextIsRefusedFirst) {
  LeapSecDir dir;
  const struct {
    const char *what;
    bool unset;
    std::string contents;
  } tables[] = {
      {"NDCFILES unset", true, ""},
      {"table without entries", false, leapHeader()},
  };
  const TextToSecondsRow rows[] = {
      {"1998-12-31T12:00:00Z", TIME_FAILED, kUntouched},
      {"1998-12-31T12:0", TIME_BAD_FORMAT, kUntouched},
      {"1998-02-30", TIME_BAD_VALUE, kUntouched},
  };
  for (const auto &table : tables) {
    SCOPED_TRACE(table.what);
    if (table.unset) {
      dir.env().unset();
    } else {
      dir.env().set(dir.path());
      dir.write(table.contents);
    }
    for (const TextToSecondsRow &row : rows) {
      checkTextToSeconds(row);
    }
    char text[28] = "unchanged";
    EXPECT_EQ(QTK_TD_TAItoUTC(0.0, text), TIME_FAILED);
  }
}

TEST(ConvTextSeconds, InstantBeyondFourDigitYearsFailsWithoutOverrun) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  // The 28-byte area holds a four-digit year only. 10000-01-01T00:00:00 UTC is day
  // 2924496 after the epoch, TAI-UTC 32 s: 252676454405 s.
  const SecondsToTextRow rows[] = {
      {1.0e12, TIME_FAILED, "############################"},
      {-1.0e12, TIME_FAILED, "############################"},
      {252676454405.0 - 100.0, TIME_OK, "9999-12-31T23:58:20.000000Z"},
      {252676454405.0, TIME_FAILED, "############################"},
  };
  for (const SecondsToTextRow &row : rows) {
    checkSecondsToText(row);
  }
}

}  // namespace
