// The calendar's lines: the reminder's component, the place of an event, the TEXT escaping.
// (calendar_check.py reads a calendar made of them with an independent reader.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kova_conditions.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ConditionsCalendar, AnAlarmIsADisplayReminderMinutesAheadOfTheStart) {
  struct Row {
    int minutes;
    const char *description;
    const char *trigger;
    const char *descriptionLine;
  };
  const Row rows[] = {
      {15, "KOVA orbit 79741: ascending, 220 km", "TRIGGER:-PT15M",
       "DESCRIPTION:KOVA orbit 79741: ascending\\, 220 km"},
      {0, "", "TRIGGER:-PT0M", "DESCRIPTION:KOVA pass"},
      {10080, "a;b\nc\\d", "TRIGGER:-PT10080M", "DESCRIPTION:a\\;b\\nc\\\\d"},
      {-5, "x", "TRIGGER:-PT0M", "DESCRIPTION:x"},  // never given by the reader: clamped
      {20000, "x", "TRIGGER:-PT10080M", "DESCRIPTION:x"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.minutes);
    EXPECT_EQ(
        kova::icsAlarmLines(row.minutes, row.description),
        (Lines{"BEGIN:VALARM", "ACTION:DISPLAY", row.trigger, row.descriptionLine, "END:VALARM"}));
  }
}

TEST(ConditionsCalendar, AnEventsPlaceIsTheSiteOrThePointAndItsGeo) {
  struct Row {
    const char *name;
    float latitude, longitude;
    const char *location;
    const char *geo;
  };
  const Row rows[] = {
      {"Cape Canaveral", 28.5f, -80.6f, "LOCATION:Cape Canaveral", "GEO:28.5;-80.6"},
      {"Kourou, French Guiana", 5.2f, -52.8f, "LOCATION:Kourou\\, French Guiana", "GEO:5.2;-52.8"},
      {"", 30.5f, -80.5f, "LOCATION:30.5\\, -80.5", "GEO:30.5;-80.5"},
      {"", 30.1f, 279.5f, "LOCATION:30.1\\, 279.5", "GEO:30.1;-80.5"},
      {"Z\xC3\xBCrich", 35.25f, 200.3f, "LOCATION:Z\xC3\xBCrich", "GEO:35.25;-159.7"},
      {"a", -12.5f, -200.3f, "LOCATION:a", "GEO:-12.5;159.7"},
      {"a", 0.0f, 180.0f, "LOCATION:a", "GEO:0;180"},
      {"a", 0.0f, -180.0f, "LOCATION:a", "GEO:0;-180"},
      {"a", 0.0f, 360.0f, "LOCATION:a", "GEO:0;0"},
      {"a", 0.0f, -360.0f, "LOCATION:a", "GEO:0;0"},
      {"", 0.00001f, -0.00002f, "LOCATION:0.00001\\, -0.00002", "GEO:0.00001;-0.00002"},
      {"line\nbreak", 1.0f, 2.0f, "LOCATION:line\\nbreak", "GEO:1;2"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.location);
    EXPECT_EQ(kova::icsLocationLines(row.name, row.latitude, row.longitude),
              (Lines{row.location, row.geo}));
  }
}

TEST(ConditionsCalendar, TextValuesEscapeWhatTextMayNotHold) {
  struct Row {
    const char *text;
    const char *value;
  };
  const Row rows[] = {
      {"plain", "plain"},
      {"a,b;c\\d", "a\\,b\\;c\\\\d"},
      {"two\nlines", "two\\nlines"},
      {"cr\r\x01tab\t", "cr  tab\t"},
      {"del\x7F", "del "},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(kova::icsTextValue(row.text), row.value);
  }
}

}  // namespace
