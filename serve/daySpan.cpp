// daySpan: how many days a query's dates span.
//
// Given:    start, stop  calendar dates of the date library (as parseIsoDate gives them)
// Returned: the number of days from start to stop, both included: 1 when they are the same
//           day, 0 or less when stop precedes start
// Notes:    The date library's own arithmetic on days since 1970-01-01 (sys_days), exact for
//           every year of the proleptic Gregorian calendar.
// Calls:    date::sys_days.
#include "serve.h"

long daySpan(const date::year_month_day &start, const date::year_month_day &stop) {
  return static_cast<long>((date::sys_days{stop} - date::sys_days{start}).count()) + 1;
}
