// kova::isoDateText: a calendar date as YYYY-MM-DD.
//
// Given:    date    a date of the date library (year, month 1 .. 12, day)
// Returned: (value) "YYYY-MM-DD", the year in at least four digits
// Calls:    nothing.
#include <cstdio>

#include "plan.h"

namespace kova {

std::string isoDateText(const date::year_month_day &date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace kova
