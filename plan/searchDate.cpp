// kova::searchDate: the search library's date of a calendar date.
//
// Given:    date    a date of the date library
// Returned: (value) kova::Date{year, month 1 .. 12, day}, as a kova::Query takes its dates
// Calls:    nothing.
#include "plan.h"

namespace kova {

kova::Date searchDate(const date::year_month_day &date) {
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

}  // namespace kova
