// The Julian-date steps of the conversions: text to UTC pair, UTC pair to TAI pair and
// back, TAI seconds to TAI pair, and UTC pair to text with its microsecond rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "leapsec_helpers.h"
#include "qtk_time.h"

namespace {

using kova_test::dayFraction;
using kova_test::LeapSecDir;
using kova_test::threeEntryTable;

constexpr double kDec31 = 2451178.5;  // 1998-12-31T00:00:00 UTC, the day with a leap second
// Julian days begin at noon, so a UTC midnight has a day part ending in .5.
constexpr double kDec30 = 2451177.5;
// Neither a valid result nor the 0.0 stored for refused text, so an unwritten part is
// recognisable.
constexpr double kSentinel = -7.0;

TEST(ConvPairs, UtcTextToPairReadsBothFormsWithinTheCheckedWindow) {
  const std::string longA = "1998-12-31T12:00:00.0000000" + std::string(1000, '9');
  const std::string longB = "1998-365T12:00:00.000000000" + std::string(1000, '9') + "Z";
  const struct {
    std::string text;
    int status;
    double day;
    double fraction;
  } rows[] = {
      {"1998-12-31T12:00:00Z", TIME_OK, kDec31, 0.5},
      {"1998-12-31", TIME_OK, kDec31, 0.0},
      {"1998-12-31T18", TIME_OK, kDec31, 0.75},
      {"1998-12-31T06:30", TIME_OK, kDec31, dayFraction(6, 30, 0.0)},
      {"1998-365T06:30:00.5Zjunk", TIME_OK, kDec31, dayFraction(6, 30, 0.5)},
      {"1998-12-31T23:59:60.5Z", TIME_IN_LEAP_SECOND, kDec31, dayFraction(23, 59, 59.5)},
      {"1998-365T23:59:60.5Z", TIME_IN_LEAP_SECOND, kDec31, dayFraction(23, 59, 59.5)},
      // 29 characters: the seven fraction digits inside the window are read, the rest not
      {"1998-12-31T00:00:01.12345678Z", TIME_OK, kDec31, dayFraction(0, 0, 1.1234567)},
      // form B with nine fraction digits: its form A rewrite is cut to 27 characters too
      {"1998-365T23:59:60.99999999", TIME_IN_LEAP_SECOND, kDec31,
       dayFraction(23, 59, 60.9999999 - 1.0)},
      {longA, TIME_OK, kDec31, 0.5},
      {longB, TIME_OK, kDec31, 0.5},
      {"1998-12-31T24:00:00Z", TIME_BAD_VALUE, 0.0, 0.0},
      {"1998-366", TIME_BAD_VALUE, 0.0, 0.0},
      {"1998/12/31", TIME_BAD_FORMAT, 0.0, 0.0},
      {"1998-12-31T12:00:00z", TIME_BAD_FORMAT, 0.0, 0.0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.text.substr(0, 40));
    JulianDatePair pair = {kSentinel, kSentinel};
    EXPECT_EQ(QTK_TD_UTCtoUTCjd(row.text.c_str(), pair), row.status);
    EXPECT_EQ(pair[0], row.day);
    EXPECT_EQ(pair[1], row.fraction);
  }
}

TEST(ConvPairs, UtcPairToTaiPairAddsTheLeapSecondOnlyWhereTheTableHasOne) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const double lastSecond = dayFraction(23, 59, 59.0);
  const struct {
    const char *what;
    double day;
    double fraction;
    int flag;
    int status;
    double taiDay;
    double taiFraction;
  } rows[] = {
      {"noon", kDec31, 0.5, 0, TIME_OK, kDec31, 0.5 + 31.0 / 86400.0},
      {"any flag but 1 means no leap second", kDec31, 0.5, 2, TIME_OK, kDec31,
       0.5 + 31.0 / 86400.0},
      {"in the leap second, carried into the next TAI day", kDec31, lastSecond, 1, TIME_OK,
       kDec31 + 1.0, (lastSecond + 32.0 / 86400.0) - 1.0},
      {"claimed leap second the day before: refused, pair still written", kDec30, lastSecond, 1,
       TIME_BAD_VALUE, kDec30 + 1.0, (lastSecond + 32.0 / 86400.0) - 1.0},
      {"claimed leap second at noon", kDec31, 0.5, 1, TIME_BAD_VALUE, kDec31, 0.5 + 32.0 / 86400.0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const JulianDatePair utc = {row.day, row.fraction};
    JulianDatePair tai = {kSentinel, kSentinel};
    EXPECT_EQ(QTK_TD_UTCjdtoTAIjd(utc, row.flag, tai), row.status);
    EXPECT_EQ(tai[0], row.taiDay);
    EXPECT_EQ(tai[1], row.taiFraction);
  }
}

// 1972-01-01 ends the drift of 1961-1971 with a step of 0.107758 s (TAI-UTC from 9.892242 s
// to 10 s) rather than a whole second. The last UTC pair of 1971-12-31 that may claim that
// step (flag 1: the instant one second later) is 23:59:59.107758, whose second ahead is the
// step's end exactly, in the shipped table: it stays TIME_OK.
TEST(ConvPairs, TheEndOfTheShortStepOf1972IsStillInsideIt) {
  kova_test::ScopedNdcfiles env;
  env.set(kova_test::shippedDataDir());
  const double day = 2441316.5;  // 1971-12-31T00:00:00 UTC
  const struct {
    double fraction;
    int status;
  } rows[] = {
      {0.99998967312607812, TIME_OK},  // one second ahead lands on the step's end exactly
      // two doubles later the second ahead lands past it (one double later still rounds to
      // the same sum)
      {std::nextafter(std::nextafter(0.99998967312607812, 1.0), 1.0), TIME_BAD_VALUE},
      {0.9999890, TIME_OK},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.fraction);
    const JulianDatePair utc = {day, row.fraction};
    JulianDatePair tai = {kSentinel, kSentinel};
    EXPECT_EQ(QTK_TD_UTCjdtoTAIjd(utc, 1, tai), row.status);
  }
}

TEST(ConvPairs, LoweringEntryRefusesOnlyTheRemovedSecond) {
  LeapSecDir dir;
  dir.write(kova_test::leapHeader() +
            kova_test::leapLine(2451179.5, 32.0, 41317.0, 0.0, "OBSERVED") +
            kova_test::leapLine(2451180.5, 31.0, 41317.0, 0.0, "OBSERVED"));
  const struct {
    double second;
    int status;
  } rows[] = {{58.5, TIME_OK}, {59.5, TIME_BAD_VALUE}, {59.0, TIME_BAD_VALUE}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.second);
    const JulianDatePair utc = {2451179.5, dayFraction(23, 59, row.second)};
    JulianDatePair tai;
    EXPECT_EQ(QTK_TD_UTCjdtoTAIjd(utc, 0, tai), row.status);
  }
}

TEST(ConvPairs, TaiSecondsToTaiPairIsInNormalForm) {
  const struct {
    double seconds;
    double day;
    double fraction;
  } rows[] = {
      {0.0, 2448988.5, 0.0003125},
      {-100.0, 2448987.5, 1.0 - 73.0 / 86400.0},
      {129600.0, 2448989.5, 0.5 + 0.0003125},
      {86373.0, 2448989.5, 0.0},                // 27 s short of a day: the next midnight
      {-86400.0 * 3.0 - 27.0, 2448985.5, 0.0},  // exactly on a TAI midnight, before the epoch
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.seconds);
    JulianDatePair pair;
    EXPECT_EQ(QTK_TD_TAItoTAIjd(row.seconds, pair), &pair[0]);
    EXPECT_EQ(pair[0], row.day);
    EXPECT_NEAR(pair[1], row.fraction, 1e-15);
    EXPECT_GE(pair[1], 0.0);
    EXPECT_LT(pair[1], 1.0);
    EXPECT_EQ(QTK_TD_TAIjdtoTAI(pair), row.seconds);
  }
}

TEST(ConvPairs, TaiSecondsToUtcPairMarksTheLeapSecond) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const struct {
    double seconds;
    int status;
    double day;
    double second;  // of that UTC day
  } rows[] = {
      {189302404.25, TIME_IN_LEAP_SECOND, kDec31, 86399.25},
      {189302403.25, TIME_OK, kDec31, 86399.25},
      {189302405.25, TIME_OK, kDec31 + 1.0, 0.25},
      {189259204.0, TIME_OK, kDec31, 43200.0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.seconds);
    JulianDatePair utc;
    EXPECT_EQ(QTK_TD_TAItoUTCjd(row.seconds, utc), row.status);
    EXPECT_EQ(utc[0], row.day);
    EXPECT_NEAR(utc[1] * 86400.0, row.second, 1e-6);
  }
}

TEST(ConvPairs, TaiPairToUtcPairMayConvertInPlaceAndWritesNothingWithoutATable) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  JulianDatePair pair;
  QTK_TD_TAItoTAIjd(189302404.5, pair);
  EXPECT_EQ(QTK_TD_TAIjdtoUTCjd(pair, pair), TIME_IN_LEAP_SECOND);
  EXPECT_EQ(pair[0], kDec31);
  EXPECT_NEAR(pair[1] * 86400.0, 86399.5, 1e-6);

  dir.env().unset();
  JulianDatePair tai;
  QTK_TD_TAItoTAIjd(0.0, tai);
  JulianDatePair utc = {kSentinel, kSentinel};
  EXPECT_EQ(QTK_TD_TAIjdtoUTCjd(tai, utc), TIME_FAILED);
  EXPECT_EQ(utc[0], kSentinel);
  EXPECT_EQ(utc[1], kSentinel);
  // The seconds-to-pair conversion builds the TAI pair in the caller's pair first.
  EXPECT_EQ(QTK_TD_TAItoUTCjd(0.0, utc), TIME_FAILED);
  EXPECT_EQ(utc[0], 2448988.5);
  EXPECT_EQ(utc[1], 0.0003125);
}

TEST(ConvPairs, UtcPairToTextRoundsToTheNearestMicrosecond) {
  // Flag 0 needs no table: NDCFILES is unset on purpose.
  kova_test::ScopedNdcfiles env;
  env.unset();
  const struct {
    double day;
    double fraction;
    const char *text;
  } rows[] = {
      {kDec31, dayFraction(10, 0, 0.0000004), "1998-12-31T10:00:00.000000Z"},
      {kDec31, dayFraction(10, 0, 0.0000006), "1998-12-31T10:00:00.000001Z"},
      {kDec31, dayFraction(10, 0, 59.9999996), "1998-12-31T10:01:00.000000Z"},
      {kDec31, 1.0 - 0.0000004 / 86400.0, "1999-01-01T00:00:00.000000Z"},
      {kDec31, dayFraction(23, 59, 59.999999), "1998-12-31T23:59:59.999999Z"},
      {2451179.0, 0.0, "1998-12-31T12:00:00.000000Z"},   // normalised first
      {0.25, 2451179.0, "1998-12-31T18:00:00.000000Z"},  // parts in either order
      {5373483.5, 0.0, "9999-12-31T00:00:00.000000Z"},   // the last and first years
      {1356182.5, 0.0, "-999-01-01T00:00:00.000000Z"},   // that fit in 27 characters
      {1721059.5, 0.0, "0000-01-01T00:00:00.000000Z"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.text);
    const JulianDatePair utc = {row.day, row.fraction};
    char text[28];
    EXPECT_EQ(QTK_TD_UTCjdtoUTC(utc, 0, text), TIME_OK);
    EXPECT_STREQ(text, row.text);
  }
}

TEST(ConvPairs, UtcPairToTextChecksAClaimedLeapSecondAgainstTheTable) {
  LeapSecDir dir;
  dir.write(threeEntryTable());
  const struct {
    const char *what;
    double day;
    double fraction;
    int status;
    const char *text;
  } rows[] = {
      {"real leap second", kDec31, dayFraction(23, 59, 59.0), TIME_OK,
       "1998-12-31T23:59:60.000000Z"},
      {"real leap second, fraction kept", kDec31, dayFraction(23, 59, 59.75), TIME_OK,
       "1998-12-31T23:59:60.750000Z"},
      {"noon is no leap second", kDec31, 0.5, TIME_BAD_VALUE, "1998-12-31T12:00:00.000000Z"},
      {"no leap second that day", kDec30, dayFraction(23, 59, 59.0), TIME_BAD_VALUE,
       "1998-12-30T23:59:59.000000Z"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const JulianDatePair utc = {row.day, row.fraction};
    char text[28];
    EXPECT_EQ(QTK_TD_UTCjdtoUTC(utc, 1, text), row.status);
    EXPECT_STREQ(text, row.text);
  }

  dir.env().unset();
  char text[28] = "unchanged";
  const JulianDatePair leap = {kDec31, dayFraction(23, 59, 59.0)};
  EXPECT_EQ(QTK_TD_UTCjdtoUTC(leap, 1, text), TIME_FAILED);
  EXPECT_STREQ(text, "unchanged");
}

// A leap second whose entry in force at 23:59:59 is itself PREDICTED is still a leap second:
// the check's TIME_PREDICTED_LEAPS counts as success, second 60 is written and the status
// is TIME_OK (the text routine does not report predictions).
TEST(ConvPairs, UtcPairToTextWritesSecondSixtyUnderAPredictedEntry) {
  LeapSecDir dir;
  // The entries of 1997-07-01 (in force at 1998-12-31T23:59:59) and 1999-01-01 predicted.
  dir.write(kova_test::leapHeader() +
            kova_test::leapLine(2448804.5, 27.0, 41317.0, 0.0, "OBSERVED") +
            kova_test::leapLine(2450630.5, 31.0, 41317.0, 0.0, "PREDICTED") +
            kova_test::leapLine(2451179.5, 32.0, 41317.0, 0.0, "PREDICTED"));
  const struct {
    const char *what;
    double fraction;
    int status;
    const char *text;
  } rows[] = {
      {"leap second", dayFraction(23, 59, 59.0), TIME_OK, "1998-12-31T23:59:60.000000Z"},
      {"inside the leap second", dayFraction(23, 59, 59.25), TIME_OK,
       "1998-12-31T23:59:60.250000Z"},
      {"not at the end of the day", 0.5, TIME_BAD_VALUE, "1998-12-31T12:00:00.000000Z"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const JulianDatePair utc = {kDec31, row.fraction};
    char text[28] = "unchanged";
    EXPECT_EQ(QTK_TD_UTCjdtoUTC(utc, 1, text), row.status);
    EXPECT_STREQ(text, row.text);
  }
}

TEST(ConvPairs, UtcPairThatCannotBeWrittenInTwentySevenCharactersFails) {
  kova_test::ScopedNdcfiles env;
  env.unset();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char *what;
    double day;
    double fraction;
  } rows[] = {
      {"year 10000", 5373484.5, 0.0}, {"rounding into year 10000", 5373483.5, 1.0 - 1e-12},
      {"year -1000", 1356181.5, 0.0}, {"day part far off", 1.0e15, 0.0},
      {"not a number", nan, 0.0},     {"fraction not a number", kDec31, nan},
      {"infinite", inf, 0.0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    const JulianDatePair utc = {row.day, row.fraction};
    char text[28] = "unchanged";
    EXPECT_EQ(QTK_TD_UTCjdtoUTC(utc, 0, text), TIME_FAILED);
    EXPECT_STREQ(text, "unchanged");
  }
}

}  // namespace
