// findOrbNums: first and last orbit numbers to search for a range of calendar dates.
//
// Given:    years[2]    start year, stop year (four-digit years)
//           months[2]   start month, stop month, 0-based (0 is January)
//           days[2]     start day, stop day of the month, from 1; not checked against the
//                       month's length (31 February counts as 3 March of a common year)
// Returned: firstOrbit  one before the orbit in progress 300 s before 00:00 of the start
//                       date; 158 when the start date is on or before the mission start
//           lastOrbit   the orbit in progress 300 s after the end of the stop date; 158 when
//                       the stop date is before the mission start
//           (function)  status: 0 both computed; 1 start clamped to 158; 2 stop clamped to
//                       158 as well (takes precedence over 1). Both outputs are always
//                       written and firstOrbit is never below 158.
// Notes:    No orbit is propagated. Whole days are counted from the mission start day,
//           7 December 1997, turned into seconds from the reference instant 20:54:37.1 UTC
//           of that day (time 0, when orbit 158.0173 was in progress) and divided by a
//           fixed period: 5479.0576 s up to orbit 21500, 5543.3398 s after it. The second
//           relation is used as it comes even where it falls just below 21500; the two do
//           not meet. Days are 86400 s (leap seconds are not counted). The leap years known
//           here are exactly 2000..2040 by fours; every other year is common, so dates after
//           28 February 2044 fall one day behind per missed leap day.
//           Day counts are formed in 64-bit integers and the orbit positions in double, so
//           no year overflows; an orbit number beyond the range of a 32-bit integer (years
//           past about 379000) saturates at 2147483647, which the search clamps to its
//           last orbit in any case. A month outside 0..11 carries into the year (12 is
//           January of the next year, -1 December of the previous one) rather than reading
//           outside the month tables; the programs never pass one.
// Calls:    nothing.
#include "pass_search.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Days of a common and of a leap year before the first of each month (0-based month).
constexpr std::int32_t dayforMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::int32_t dayforMleap[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// The only leap years this routine knows; no divisibility rule is applied.
constexpr std::int64_t kLeapYears[11] = {2000, 2004, 2008, 2012, 2016, 2020,
                                         2024, 2028, 2032, 2036, 2040};

constexpr double kSecondsPerDay = 86400.0;
// 00:00 of 7 December 1997 to the reference instant 20:54:37.1 UTC: time 0 of the orbits.
constexpr double kReferenceSecondsOfDay = 75277.1;
// The searched range begins 300 s before the start day; the stop side adds one day and
// 600 s to the same offset, to end 300 s after the stop day.
constexpr double kMarginSeconds = 300.0;
constexpr double kStopDayExtraSeconds = 600.0;
// The orbit-number relations (mission.h).
using kova::mission::kEpoch2;
using kova::mission::kOffset1;
using kova::mission::kOffset2;
using kova::mission::kPeriod1;
using kova::mission::kPeriod2;
using kova::mission::kRelationSwitchOrbit;
// Day of year of 7 December 1997 (334 + 7) and the day-count constant that makes
// 7 December 1997 day 0 for the years after 1997 (365 * 1997 + 341 = 729246,
// so that m = n + 365 * (year - 1997) - 341 before the leap days are added).
constexpr std::int64_t kMissionStartDayOfYear = 341;
constexpr std::int64_t kDayCountOffset = 729246;

bool isListedLeapYear(std::int64_t year) {
  for (std::int64_t leap : kLeapYears) {
    if (year == leap) return true;
  }
  return false;
}

// Whole days from the mission start day (7 December 1997 is 0) to the given date.
std::int64_t daysFromMissionStart(int yearIn, int monthIn, int dayIn) {
  std::int64_t year = yearIn;
  std::int64_t month = monthIn;
  if (month < 0 || month > 11) {  // carry whole years; floor division for negatives
    std::int64_t carry = month / 12;
    if (month % 12 < 0) carry -= 1;
    year += carry;
    month -= carry * 12;
  }
  const std::int32_t *table = isListedLeapYear(year) ? dayforMleap : dayforMonth;
  const std::int64_t n = std::int64_t{table[month]} + std::int64_t{dayIn};
  if (year == 1997) return n - kMissionStartDayOfYear;
  std::int64_t m = n + 365 * year - kDayCountOffset;
  for (std::int64_t leap : kLeapYears) {
    if (leap < year) m += 1;
  }
  return m;
}

// Orbit position x at t seconds from the reference instant.
double orbitPosition(double t) {
  double x = (t + kOffset1) / kPeriod1;
  if (x > kRelationSwitchOrbit) {
    const double sinceEpoch = t - kEpoch2;
    x = (sinceEpoch + kOffset2) / kPeriod2;
  }
  return x;
}

// A whole number of orbits (already truncated) as an int, saturating at the int range.
int saturateOrbit(double orbits) {
  if (orbits >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (orbits <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(orbits);
}

}  // namespace

int findOrbNums(const int years[2], const int months[2], const int days[2], int *firstOrbit,
                int *lastOrbit) {
  int status = 0;

  // Start date: 300 s before its 00:00; the orbit before the one then in progress.
  const std::int64_t mStart = daysFromMissionStart(years[0], months[0], days[0]);
  double tStart = static_cast<double>(mStart) * kSecondsPerDay;
  tStart = tStart - kReferenceSecondsOfDay;
  tStart = tStart - kMarginSeconds;
  const double xStart = orbitPosition(tStart);
  if (mStart > 0) {
    *firstOrbit = saturateOrbit(std::trunc(xStart) - 1.0);
  } else {
    *firstOrbit = kova::mission::kFirstOrbit;
    status = 1;
  }

  // Stop date: 300 s after its end; the orbit then in progress.
  const std::int64_t mStop = daysFromMissionStart(years[1], months[1], days[1]);
  double tStop = static_cast<double>(mStop) * kSecondsPerDay;
  tStop = tStop - kReferenceSecondsOfDay;
  tStop = tStop - kMarginSeconds;
  tStop = tStop + kSecondsPerDay;
  tStop = tStop + kStopDayExtraSeconds;
  const double xStop = orbitPosition(tStop);
  if (mStop >= 0) {
    *lastOrbit = saturateOrbit(std::trunc(xStop));
  } else {
    *lastOrbit = kova::mission::kFirstOrbit;
    status = 2;
  }

  return status;
}
