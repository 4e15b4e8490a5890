// The planning library's values read and written strictly: calendar dates, decimal numbers,
// the shortest text of a real, a TAI instant's ISO text across a leap second, and the civil
// time of a zone.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plan.h"
#include "qtk_time.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

namespace fs = std::filesystem;

TEST(PlannerParsing, DatesAreReadOnlyAsCalendarDaysInTheExtendedForm) {
  struct Row {
    const char *text;
    bool ok;
    int year;
    unsigned month, day;
  };
  const Row rows[] = {
      {"2011-11-15", true, 2011, 11, 15},
      {"1997-12-07", true, 1997, 12, 7},
      {"2012-02-29", true, 2012, 2, 29},
      {"2000-02-29", true, 2000, 2, 29},
      {"2011-12-31", true, 2011, 12, 31},
      {"2011-02-29", false, 0, 0, 0},
      {"2100-02-29", false, 0, 0, 0},
      {"2011-04-31", false, 0, 0, 0},
      {"2011-00-10", false, 0, 0, 0},
      {"2011-13-10", false, 0, 0, 0},
      {"2011-11-00", false, 0, 0, 0},
      {"2011-11-15x", false, 0, 0, 0},
      {"2011-11-5", false, 0, 0, 0},
      {"2011/11/15", false, 0, 0, 0},
      {" 2011-11-15", false, 0, 0, 0},
      {"20111115", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"+011-11-15", false, 0, 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    const std::optional<date::year_month_day> day = kova::parseIsoDate(row.text);
    EXPECT_EQ(day.has_value(), row.ok);
    if (day) {
      EXPECT_EQ(static_cast<int>(day->year()), row.year);
      EXPECT_EQ(static_cast<unsigned>(day->month()), row.month);
      EXPECT_EQ(static_cast<unsigned>(day->day()), row.day);
    }
  }
}

TEST(PlannerParsing, NumbersAreWholeDecimalsWithoutTrailingCharacters) {
  struct Row {
    const char *text;
    bool ok;
    double value;
  };
  const Row rows[] = {
      {"30.5", true, 30.5}, {"-80.5", true, -80.5}, {"+780", true, 780.0},  {".5", true, 0.5},
      {"5.", true, 5.0},    {"1e2", true, 100.0},   {"2.5E-1", true, 0.25}, {"0", true, 0.0},
      {"-0", true, -0.0},   {"30.5x", false, 0},    {"780km", false, 0},    {"", false, 0},
      {"-", false, 0},      {".", false, 0},        {"1e", false, 0},       {"1e+", false, 0},
      {" 30", false, 0},    {"30 ", false, 0},      {"0x1A", false, 0},     {"nan", false, 0},
      {"inf", false, 0},    {"1,5", false, 0},      {"--5", false, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    double value = 12345.0;
    EXPECT_EQ(kova::parseStrictReal(row.text, &value), row.ok);
    EXPECT_EQ(value, row.ok ? row.value : 12345.0);
  }
}

// The machine formats' reals: the shortest decimal that reads back as the same value of its
// own precision. A float printed through a double would carry the float's binary noise
// (-49.0666f is -49.06660079956055 as a double).
TEST(PlannerOutput, RealsAreTheShortestTextOfTheirOwnPrecision) {
  const struct {
    float value;
    const char *text;
  } floats[] = {
      {-49.0666f, "-49.0666"}, {-80.5f, "-80.5"}, {0.1f, "0.1"},
      {179.9999f, "179.9999"}, {-180.0f, "-180"}, {1e-7f, "1e-07"},
  };
  for (const auto &row : floats) {
    const std::string text = shortestReal(row.value);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), row.value) << text;
  }
  const struct {
    double value;
    const char *text;
  } doubles[] = {
      {static_cast<double>(-49.0666f), "-49.06660079956055"},
      {0.1, "0.1"},
      {597196543.25, "597196543.25"},
      {1.0 / 3.0, "0.3333333333333333"},
  };
  for (const auto &row : doubles) {
    const std::string text = shortestReal(row.value);
    EXPECT_EQ(text, row.text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), row.value) << text;
  }
}

// The leap-second table of the source tree, for the time conversions.
class PlannerTime : public ::testing::Test {
 protected:
  void SetUp() override { setenv("NDCFILES", KOVA_SOURCE_DIR "/data", 1); }
};

double taiOf(const char *utc) {
  double tai = 0.0;
  EXPECT_EQ(QTK_TD_UTCtoTAI(utc, &tai), TIME_OK) << utc;
  return tai;
}

TEST_F(PlannerTime, IsoTextRoundsToTheNearestSecondAcrossALeapSecond) {
  struct Row {
    const char *utc;  // the instant
    const char *iso;  // expected
  };
  const Row rows[] = {
      {"2011-11-15T03:40:03.499999Z", "2011-11-15T03:40:03Z"},
      {"2011-11-15T03:40:03.500000Z", "2011-11-15T03:40:04Z"},
      {"2011-12-31T23:59:59.600000Z", "2012-01-01T00:00:00Z"},
      {"2012-06-30T23:59:59.500000Z", "2012-06-30T23:59:60Z"},
      {"2012-06-30T23:59:60.250000Z", "2012-06-30T23:59:60Z"},
      {"2012-06-30T23:59:60.500000Z", "2012-07-01T00:00:00Z"},
      {"2012-07-01T00:00:00.400000Z", "2012-07-01T00:00:00Z"},
  };
  const auto table = kova::LeapSecondTable::load(KOVA_SOURCE_DIR "/data/leapsec.dat");
  ASSERT_EQ(table->status(), TIME_OK);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.utc);
    std::string iso;
    EXPECT_EQ(kova::isoUtcFromTai(*table, taiOf(row.utc), &iso), TIME_OK);
    EXPECT_EQ(iso, row.iso);
  }
  const auto missing = kova::LeapSecondTable::load("/nonexistent/leapsec.dat");
  std::string untouched = "x";
  EXPECT_NE(kova::isoUtcFromTai(*missing, 600000000.0, &untouched), TIME_OK);
  EXPECT_EQ(untouched, "x");
}

TEST(PlannerLocalTime, UtcTextBecomesTheZonesCivilTimeWithItsOffset) {
  struct Row {
    const char *zone;
    const char *utc;
    const char *local;  // "" for input that is refused
  };
  const Row rows[] = {
      {"America/New_York", "2011-11-15T02:02:14Z", "2011-11-14T21:02:14-05:00"},
      // The spring change: 2011-03-13 02:00 EST becomes 03:00 EDT at 07:00 UTC.
      {"America/New_York", "2011-03-13T06:59:59Z", "2011-03-13T01:59:59-05:00"},
      {"America/New_York", "2011-03-13T07:00:00Z", "2011-03-13T03:00:00-04:00"},
      // The autumn change: 01:00 .. 02:00 local happens twice.
      {"America/New_York", "2011-11-06T05:30:00Z", "2011-11-06T01:30:00-04:00"},
      {"America/New_York", "2011-11-06T06:30:00Z", "2011-11-06T01:30:00-05:00"},
      // Inside a leap second the local clock shows its 60 too.
      {"America/New_York", "2012-06-30T23:59:60Z", "2012-06-30T19:59:60-04:00"},
      {"Asia/Tokyo", "2012-06-30T23:59:60Z", "2012-07-01T08:59:60+09:00"},
      {"Asia/Kolkata", "2011-11-15T20:00:00Z", "2011-11-16T01:30:00+05:30"},
      {"Asia/Kathmandu", "2011-11-15T00:00:00Z", "2011-11-15T05:45:00+05:45"},
      {"Pacific/Chatham", "2011-12-31T12:00:00Z", "2012-01-01T01:45:00+13:45"},
      {"UTC", "1997-12-07T20:54:37Z", "1997-12-07T20:54:37+00:00"},
      {"UTC", "2011-11-15 02:02:14Z", ""},
      {"UTC", "2011-11-15T02:02:14", ""},
      {"UTC", "2011-02-30T00:00:00Z", ""},
      {"UTC", "2011-11-15T24:00:00Z", ""},
      {"UTC", "2011-+1-15T02:02:14Z", ""},
      {"UTC", "2011-1-15T02:02:14Z ", ""},
      {"UTC", "2011-11-15T02:02:14z", ""},
      {"UTC", "2011-11-15T02:02:61Z", ""},
      {"UTC", "", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.zone) + " " + row.utc);
    std::string error;
    const date::time_zone *zone = kova::findTimeZone(row.zone, &error);
    ASSERT_NE(zone, nullptr) << error;
    EXPECT_EQ(kova::localTimeText(*zone, row.utc), row.local);
  }
}

TEST(PlannerLocalTime, OnlyTheDatabasesZoneNamesAreZones) {
  struct Row {
    const char *name;
    bool found;
  };
  const Row rows[] = {
      {"America/New_York", true},
      {"Europe/Paris", true},
      {"UTC", true},
      {"US/Eastern", true},
      {"", false},
      {"Mars/Olympus", false},
      {"../../etc/passwd", false},
      {"/etc/localtime", false},
      {"America/", false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    const date::time_zone *zone = kova::findTimeZone(row.name, &error);
    EXPECT_EQ(zone != nullptr, row.found) << error;
    if (!row.found) {
      if (row.name[0] != '\0') {
        EXPECT_NE(error.find(std::string("'") + row.name + "'"), std::string::npos) << error;
      }
      EXPECT_EQ(error.rfind("--tz: ", 0), 0u) << error;
    }
  }
}

}  // namespace
