// findOrbNums: orbit-number ranges for date ranges. Months are 0-based, as the programs
// pass them after decrementing the user's months.
#include "finder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Date {
  int year;
  int month;  // 0-based
  int day;
};

struct OrbitRangeCase {
  const char *what;
  Date start;
  Date stop;
  int firstOrbit;
  int lastOrbit;
  int status;
};

int callFindOrbNums(Date start, Date stop, int *first, int *last) {
  const int years[2] = {start.year, stop.year};
  const int months[2] = {start.month, stop.month};
  const int days[2] = {start.day, stop.day};
  return findOrbNums(years, months, days, first, last);
}

TEST(FindOrbNums, DateRangesGiveTheirOrbitRangesAndStatuses) {
  const OrbitRangeCase cases[] = {
      // On the mission start day the start side is clamped (m = 0 counts as on or before).
      {"mission start day both", {1997, 11, 7}, {1997, 11, 7}, 158, 160, 1},
      // m = 1: x = 159.9926, so the orbit before the one in progress is 158.
      {"day after mission start", {1997, 11, 8}, {1997, 11, 8}, 158, 175, 0},
      {"stop before mission start", {1997, 10, 1}, {1997, 11, 6}, 158, 158, 2},
      {"start in 1996, stop before mission start", {1996, 0, 1}, {1997, 11, 6}, 158, 158, 2},
      {"start before, stop after mission start", {1997, 11, 1}, {1997, 11, 10}, 158, 207, 1},
      {"usage example", {2011, 10, 15}, {2011, 10, 30}, 79739, 79989, 0},
      // The first relation on 1 August 2001, the second on 31 August 2001.
      {"both relations", {2001, 7, 1}, {2001, 7, 31}, 21163, 21650, 0},
      // 21 August ends below orbit 21500 by the first relation (21495.74); on 22 August the
      // stop instant lies above it and the second relation gives 21509.84 where the first
      // would give 21511.5.
      {"last day of the first relation", {2001, 7, 21}, {2001, 7, 21}, 21478, 21495, 0},
      {"first day of the second relation", {2001, 7, 22}, {2001, 7, 22}, 21494, 21509, 0},
      {"listed leap day 2000", {2000, 1, 29}, {2000, 1, 29}, 12979, 12996, 0},
      {"1 March 2000", {2000, 2, 1}, {2000, 2, 1}, 12995, 13011, 0},
      {"June 2015 reaches beyond orbit 100000", {2015, 5, 1}, {2015, 5, 30}, 99907, 100376, 0},
      {"year 300000", {300000, 0, 1}, {300000, 0, 1}, 1695331096, 1695331113, 0},
      // Orbit numbers beyond the int range saturate instead of overflowing.
      {"year 1000000 saturates", {1000000, 0, 1}, {1000000, 0, 1}, INT_MAX, INT_MAX, 0},
      {"largest year saturates", {INT_MAX, 11, 31}, {INT_MAX, 11, 31}, INT_MAX, INT_MAX, 0},
      {"smallest year is before the mission", {INT_MIN, 0, 1}, {INT_MIN, 0, 1}, 158, 158, 2},
  };
  for (const OrbitRangeCase &c : cases) {
    int first = -1;
    int last = -1;
    const int status = callFindOrbNums(c.start, c.stop, &first, &last);
    EXPECT_EQ(first, c.firstOrbit) << c.what;
    EXPECT_EQ(last, c.lastOrbit) << c.what;
    EXPECT_EQ(status, c.status) << c.what;
  }
}

// Dates the routine counts as the same day: days beyond the month's length and months
// beyond the year roll over, and 29 February of an unlisted year (2044 and later are common
// years here) is 1 March.
TEST(FindOrbNums, EquivalentDatesGiveTheSameOrbits) {
  const struct {
    const char *what;
    Date a;
    Date b;
  } cases[] = {
      {"29 February 2044 is 1 March", {2044, 1, 29}, {2044, 2, 1}},
      {"31 February 2011 is 3 March", {2011, 1, 31}, {2011, 2, 3}},
      {"month 12 is January of the next year", {2011, 12, 5}, {2012, 0, 5}},
      {"month -1 is December of the previous year", {2012, -1, 5}, {2011, 11, 5}},
      {"month 25 carries two years", {2003, 25, 9}, {2005, 1, 9}},
  };
  for (const auto &c : cases) {
    int firstA = -1, lastA = -1, firstB = -2, lastB = -2;
    const int statusA = callFindOrbNums(c.a, c.a, &firstA, &lastA);
    const int statusB = callFindOrbNums(c.b, c.b, &firstB, &lastB);
    EXPECT_EQ(firstA, firstB) << c.what;
    EXPECT_EQ(lastA, lastB) << c.what;
    EXPECT_EQ(statusA, statusB) << c.what;
  }
}

}  // namespace
