// The planner's civil-time text and calendar UIDs, on their own: offsets of whole and part
// hours, both sides of daylight-saving changes, a leap second, malformed input; UIDs that
// keep points, sites, kinds and radii apart.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "overflights.h"

// The libraries' names, as the tests use them.
using namespace kova;  // NOLINT(build/namespaces)

namespace {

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

TEST(PlannerCalendarUid, EveryPointSiteKindAndRadiusHasItsOwnUid) {
  struct Row {
    bool band;
    float lat, lon;
    const char *site;
    float radius;
    const char *uid;  // expected text, or nullptr just to be distinct
  };
  const Row rows[] = {
      {false, 30.5f, -80.5f, "", 780.0f, "79741-point-30.5_-80.5-780km@kova"},
      {false, 30.0f, -80.5f, "", 780.0f, "79741-point-30_-80.5-780km@kova"},
      {true, 30.5f, -80.5f, "", 780.0f, "79741-band-30.5_-80.5-780km@kova"},
      {false, 30.5f, -80.5f, "", 400.0f, "79741-point-30.5_-80.5-400km@kova"},
      {false, 30.5f, -80.5f, "Cape A", 780.0f, "79741-point-site-Cape%20A-30.5_-80.5-780km@kova"},
      {false, 30.5f, -80.5f, "Cape_A", 780.0f, nullptr},
      {false, 30.5f, -80.5f, "Cape-A", 780.0f, "79741-point-site-Cape%2DA-30.5_-80.5-780km@kova"},
      // '-' is encoded: site "a" at (-30.5, 80.5) and site "a-" at (30.5, 80.5) would
      // otherwise both be "site-a--30.5_80.5".
      {false, -30.5f, 80.5f, "a", 780.0f, "79741-point-site-a--30.5_80.5-780km@kova"},
      {false, 30.5f, 80.5f, "a-", 780.0f, "79741-point-site-a%2D-30.5_80.5-780km@kova"},
      {false, 30.5f, -80.5f, "Cape%20A", 780.0f, nullptr},
      {false, 30.5f, -80.5f, "Café", 780.0f, "79741-point-site-Caf%C3%A9-30.5_-80.5-780km@kova"},
      // A site whose name imitates a point's place and radius.
      {false, 30.5f, -80.5f, "30.5_-80.5-780km", 780.0f, nullptr},
      {false, 30.0f, -80.5f, "Cape A", 780.0f, nullptr},
  };
  std::set<std::string> seen;
  for (const Row &row : rows) {
    const std::string uid = icsEventUid(79741, row.band, row.lat, row.lon, row.site, row.radius);
    SCOPED_TRACE(uid);
    if (row.uid != nullptr) {
      EXPECT_EQ(uid, row.uid);
    }
    EXPECT_TRUE(seen.insert(uid).second) << "shared UID";
    EXPECT_EQ(uid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                    "0123456789.-_~%@"),
              std::string::npos);
  }
  // One place, however its longitude is written; another orbit, another UID.
  EXPECT_EQ(icsEventUid(79741, false, 30.5f, 279.5f, "", 780.0f),
            "79741-point-30.5_-80.5-780km@kova");
  EXPECT_EQ(icsEventUid(79741, false, 10.0f, -180.0f, "", 20.0f),
            icsEventUid(79741, false, 10.0f, 180.0f, "", 20.0f));
  EXPECT_NE(icsEventUid(79742, false, 30.5f, -80.5f, "", 780.0f),
            icsEventUid(79741, false, 30.5f, -80.5f, "", 780.0f));
}

}  // namespace
