// isoDateText: a calendar date as YYYY-MM-DD.
//
// Given:    date    year, month 1 .. 12, day
// Returned: (value) "YYYY-MM-DD", the year in at least four digits
#include "sites.h"

std::string isoDateText(const CalendarDate &date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}
