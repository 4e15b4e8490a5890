// qtk_td_calendar.h: private calendar facts shared by the ASCII time routines.
//
// Not installed and not part of the library's interface; callers use qtk_time.h.
#ifndef KOVA_QTK_TD_CALENDAR_H
#define KOVA_QTK_TD_CALENDAR_H

#include <cstdint>

namespace qtk_td {

// Day of the year on which each month ends in a common year, January first. In a leap
// year February's entry and every later one count one day more.
inline constexpr int32_t kMonthEndDay[12] = {31,  59,  90,  120, 151, 181,
                                             212, 243, 273, 304, 334, 365};

// Gregorian leap rule, applied to every year including 0000: divisible by 4, except
// centuries, which must also be divisible by 400.
inline constexpr bool isLeapYear(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace qtk_td

#endif  // KOVA_QTK_TD_CALENDAR_H
