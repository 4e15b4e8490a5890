// The readers of the conditions' values: what each takes and gives, what each refuses, with
// its code and message; the conditions taken together; the conditions in words.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kova_conditions.h"

namespace {

using kova::ConditionError;
using kova::ConditionProblem;

TEST(ConditionsTimeWindow, ReadsHoursAndMinutesAndRefusesAnythingElse) {
  struct Row {
    const char *text;
    bool ok;
    int start;
    int end;
  };
  const Row rows[] = {
      {"06:00-18:00", true, 360, 1080},
      {"18:00-06:00", true, 1080, 360},  // across midnight
      {"22:30-02:15", true, 1350, 135},
      {"00:00-23:59", true, 0, 1439},
      {"23:59-00:00", true, 1439, 0},
      {"18:00-00:00", true, 1080, 0},  // to the end of the day
      {"25:00-03:00", false, 0, 0},
      {"24:00-01:00", false, 0, 0},
      {"06:60-07:00", false, 0, 0},
      {"06:00-18:60", false, 0, 0},
      {"6-18", false, 0, 0},
      {"06:00-06:00", false, 0, 0},  // no time at all
      {"00:00-00:00", false, 0, 0},
      {"6:00-18:00", false, 0, 0},
      {"06:00-18", false, 0, 0},
      {"0600-1800", false, 0, 0},
      {"06:00 - 18:00", false, 0, 0},
      {" 06:00-18:00", false, 0, 0},
      {"06:00-18:00 ", false, 0, 0},
      {"06:00-18:00x", false, 0, 0},
      {"06:00/18:00", false, 0, 0},
      {"06.00-18.00", false, 0, 0},
      {"+6:00-18:00", false, 0, 0},
      {"06:00-1a:00", false, 0, 0},
      {"06:00\xE2\x80\x93"
       "18:00",
       false, 0, 0},  // an en dash
      {"", false, 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    kova::TimeWindow window{-7, -7};
    ConditionProblem problem;
    ASSERT_EQ(kova::parseTimeWindow(row.text, &window, &problem), row.ok);
    if (row.ok) {
      EXPECT_EQ(window.startMinute, row.start);
      EXPECT_EQ(window.endMinute, row.end);
      EXPECT_EQ(kova::timeWindowText(window), row.text);
      EXPECT_EQ(problem.code, ConditionError::kNone);
    } else {
      EXPECT_EQ(window.startMinute, -7);  // untouched
      EXPECT_EQ(problem.code, ConditionError::kBadWindow);
      EXPECT_EQ(problem.message.find('\n'), std::string::npos);
    }
  }
  kova::TimeWindow window;
  ConditionProblem problem;
  ASSERT_FALSE(kova::parseTimeWindow("25:00-03:00", &window, &problem));
  EXPECT_EQ(problem.message,
            "'25:00-03:00' is not a window HH:MM-HH:MM (hours 00..23, minutes 00..59, start and "
            "end different)");
}

TEST(ConditionsSegment, OnlyTheTwoWordsAreSegments) {
  struct Row {
    const char *text;
    bool ok;
    kova::Segment segment;
  };
  const Row rows[] = {
      {"ascending", true, kova::Segment::kAscending},
      {"descending", true, kova::Segment::kDescending},
      {"Ascending", false, {}},
      {"asc", false, {}},
      {"both", false, {}},
      {"descending ", false, {}},
      {"", false, {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    // Set to the other word's segment, so that a reader that wrote it is seen.
    kova::Segment segment = row.segment == kova::Segment::kAscending ? kova::Segment::kDescending
                                                                     : kova::Segment::kAscending;
    const kova::Segment before = segment;
    ConditionProblem problem;
    ASSERT_EQ(kova::parseSegment(row.text, &segment, &problem), row.ok);
    if (row.ok) {
      EXPECT_EQ(segment, row.segment);
    } else {
      EXPECT_EQ(segment, before);
      EXPECT_EQ(problem.code, ConditionError::kBadSegment);
      EXPECT_EQ(problem.message,
                "'" + std::string(row.text) + "' is not one of ascending, descending");
    }
  }
}

TEST(ConditionsSunBound, ReadsDegreesWithinTheSkyAndRefusesTheRest) {
  struct Row {
    const char *text;
    bool ok;
    double degrees;
    const char *message;  // "" when ok
  };
  const Row rows[] = {
      {"-6", true, -6.0, ""},
      {"0", true, 0.0, ""},
      {"90", true, 90.0, ""},
      {"-90", true, -90.0, ""},
      {"12.5", true, 12.5, ""},
      {"+1e1", true, 10.0, ""},
      {".5", true, 0.5, ""},
      {"-0.25E+2", true, -25.0, ""},
      {"90.0001", false, 0.0, "90.0001 is outside -90 .. 90 (degrees of the sun's elevation)"},
      {"-91", false, 0.0, "-91 is outside -90 .. 90 (degrees of the sun's elevation)"},
      {"1e400", false, 0.0, "1e400 is outside -90 .. 90 (degrees of the sun's elevation)"},
      {"-1e400", false, 0.0, "-1e400 is outside -90 .. 90 (degrees of the sun's elevation)"},
      {"abc", false, 0.0, "'abc' is not a number of degrees"},
      {"nan", false, 0.0, "'nan' is not a number of degrees"},
      {"inf", false, 0.0, "'inf' is not a number of degrees"},
      {"0x10", false, 0.0, "'0x10' is not a number of degrees"},
      {"6deg", false, 0.0, "'6deg' is not a number of degrees"},
      {" 6", false, 0.0, "' 6' is not a number of degrees"},
      {"1e", false, 0.0, "'1e' is not a number of degrees"},
      {"-", false, 0.0, "'-' is not a number of degrees"},
      {".", false, 0.0, "'.' is not a number of degrees"},
      {"", false, 0.0, "'' is not a number of degrees"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    double degrees = 123.0;
    ConditionProblem problem;
    ASSERT_EQ(kova::parseSunBound(row.text, &degrees, &problem), row.ok);
    if (row.ok) {
      EXPECT_EQ(degrees, row.degrees);
    } else {
      EXPECT_EQ(degrees, 123.0);
      EXPECT_EQ(problem.code, ConditionError::kBadSunBound);
      EXPECT_EQ(problem.message, row.message);
    }
  }
}

TEST(ConditionsReminder, TakesWholeMinutesUpToAWeek) {
  struct Row {
    const char *text;
    bool ok;
    int minutes;
    const char *message;
  };
  const char *const kOutside = " is outside 0 .. 10080 (minutes before the pass, at most a week)";
  const Row rows[] = {
      {"0", true, 0, ""},
      {"15", true, 15, ""},
      {"0015", true, 15, ""},
      {"1440", true, 1440, ""},
      {"10080", true, 10080, ""},
      {"-0", true, 0, ""},
      {"-5", false, 0, "-5"},
      {"10081", false, 0, "10081"},
      {"99999999999999999999999", false, 0, "99999999999999999999999"},
      {"1.5", false, 0, "'1.5' is not a whole number of minutes"},
      {"15m", false, 0, "'15m' is not a whole number of minutes"},
      {" 15", false, 0, "' 15' is not a whole number of minutes"},
      {"1e3", false, 0, "'1e3' is not a whole number of minutes"},
      {"-", false, 0, "'-' is not a whole number of minutes"},
      {"", false, 0, "'' is not a whole number of minutes"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    int minutes = -99;
    ConditionProblem problem;
    ASSERT_EQ(kova::parseReminderMinutes(row.text, &minutes, &problem), row.ok);
    if (row.ok) {
      EXPECT_EQ(minutes, row.minutes);
    } else {
      EXPECT_EQ(minutes, -99);
      EXPECT_EQ(problem.code, ConditionError::kBadReminder);
      const std::string expected =
          row.message[0] == '\'' ? row.message : std::string(row.message) + kOutside;
      EXPECT_EQ(problem.message, expected);
    }
  }
}

TEST(ConditionsMessages, ShowALongOrControlValueOnOneShortLine) {
  ConditionProblem problem;
  kova::TimeWindow window;
  const std::string value = "06:00-18:00\n\x1b[31m" + std::string(200, 'x');
  ASSERT_FALSE(kova::parseTimeWindow(value, &window, &problem));
  EXPECT_EQ(problem.message.find('\n'), std::string::npos);
  EXPECT_EQ(problem.message.find('\x1b'), std::string::npos);
  EXPECT_EQ(problem.message.rfind("'06:00-18:00??[31m", 0), 0u) << problem.message;
  EXPECT_NE(problem.message.find("...'"), std::string::npos);
  EXPECT_LT(problem.message.size(), 160u);
  double degrees = 0.0;
  ASSERT_FALSE(kova::parseSunBound("1" + std::string(100, '0'), &degrees, &problem));
  EXPECT_EQ(problem.message, "1" + std::string(39, '0') +
                                 "... is outside -90 .. 90 (degrees of the sun's elevation)");
}

TEST(ConditionsCheck, RefusesConditionsNoPassCouldMeet) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char *what;
    kova::PassConditions conditions;
    ConditionError code;
    const char *message;
  };
  const Row rows[] = {
      {"none", {}, ConditionError::kNone, ""},
      {"all good",
       {kova::Segment::kDescending, kova::TimeWindow{1080, 360}, kova::TimeWindow{0, 1439}, -6.0,
        6.0},
       ConditionError::kNone,
       ""},
      {"sun above 10 and below 5",
       {std::nullopt, std::nullopt, std::nullopt, 10.0, 5.0},
       ConditionError::kEmptySunRange,
       "sun above 10 and below 5: no elevation is both (the lower bound must be below the "
       "upper)"},
      {"sun above and below 0",
       {std::nullopt, std::nullopt, std::nullopt, 0.0, 0.0},
       ConditionError::kEmptySunRange,
       "sun above 0 and below 0: no elevation is both (the lower bound must be below the "
       "upper)"},
      {"lmst of no time",
       {std::nullopt, kova::TimeWindow{300, 300}, std::nullopt, std::nullopt, std::nullopt},
       ConditionError::kBadWindow,
       "lmst window 300..300 minutes is not a window of the day (minutes 0 .. 1439, start and "
       "end different)"},
      {"ut past the day",
       {std::nullopt, std::nullopt, kova::TimeWindow{0, 1440}, std::nullopt, std::nullopt},
       ConditionError::kBadWindow,
       "ut window 0..1440 minutes is not a window of the day (minutes 0 .. 1439, start and end "
       "different)"},
      {"lmst negative",
       {std::nullopt, kova::TimeWindow{-1, 30}, std::nullopt, std::nullopt, std::nullopt},
       ConditionError::kBadWindow,
       "lmst window -1..30 minutes is not a window of the day (minutes 0 .. 1439, start and end "
       "different)"},
      {"sun above 91",
       {std::nullopt, std::nullopt, std::nullopt, 91.0, std::nullopt},
       ConditionError::kBadSunBound,
       "sun above 91 is outside -90 .. 90 (degrees of the sun's elevation)"},
      {"sun below nan",
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, nan},
       ConditionError::kBadSunBound,
       "sun below nan is outside -90 .. 90 (degrees of the sun's elevation)"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    ConditionProblem problem;
    EXPECT_EQ(kova::checkPassConditions(row.conditions, &problem),
              row.code == ConditionError::kNone);
    EXPECT_EQ(problem.code, row.code);
    EXPECT_EQ(problem.message, row.message);
  }
}

TEST(ConditionsText, NamesTheConditionsSetInOrder) {
  EXPECT_EQ(kova::conditionsText({}), "");
  const kova::PassConditions all{kova::Segment::kDescending, kova::TimeWindow{1080, 360},
                                 kova::TimeWindow{480, 1020}, -6.0, 10.5};
  EXPECT_EQ(kova::conditionsText(all),
            "segment descending, lmst 18:00-06:00, ut 08:00-17:00, sun above -6 deg, sun below "
            "10.5 deg");
  kova::PassConditions some;
  some.ut = kova::TimeWindow{1439, 0};
  some.sunAbove = 0.0;
  EXPECT_EQ(kova::conditionsText(some), "ut 23:59-00:00, sun above 0 deg");
}

}  // namespace
