// daySpan: how many days a query's dates span.
//
// Given:    start, stop  Gregorian calendar dates (as parseIsoDate accepts them)
// Returned: the number of days from start to stop, both included: 1 when they are the same
//           day, 0 or less when stop precedes start
// Notes:    Each date is counted as days since 1970-01-01 with the proleptic Gregorian
//           calendar (era arithmetic, exact for every year the parser accepts).
#include "serve.h"

namespace {

long daysFromCivil(const CalendarDate &d) {
  const long y = d.year - (d.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;                                 // 0 .. 399
  const long monthFromMarch = d.month > 2 ? d.month - 3 : d.month + 9;  // 0 .. 11
  const long dayOfYear = (153 * monthFromMarch + 2) / 5 + d.day - 1;    // 0 .. 365
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  constexpr long kDaysTo1970 = 719468;  // 0000-03-01 to 1970-01-01
  return era * 146097 + dayOfEra - kDaysTo1970;
}

}  // namespace

long daySpan(const CalendarDate &start, const CalendarDate &stop) {
  return daysFromCivil(stop) - daysFromCivil(start) + 1;
}
