// QTK_TD_julday and QTK_TD_calday: calendar dates and Julian day numbers.
#include <gtest/gtest.h>

#include <cstdint>

#include "qtk_time.h"

namespace {

// Years are astronomical: 0 is 1 BC and -4713 is 4714 BC.
struct DateRow {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t julianDay;
};

}  // namespace

TEST(Julday, GivesTheDayNumberOfKnownDates) {
  const DateRow rows[] = {
      {2000, 1, 1, 2451545},   {1993, 1, 1, 2448989},   {1997, 12, 7, 2450790},
      {1900, 3, 1, 2415080},   {1900, 2, 28, 2415079},  {-4713, 11, 24, 0},
      {1582, 10, 15, 2299161}, {1858, 11, 17, 2400001}, {2017, 1, 1, 2457755},
      {2000, 2, 29, 2451604},  {2000, 3, 1, 2451605},   {1999, 12, 31, 2451544},
      {0, 1, 1, 1721060},      {9999, 12, 31, 5373484},
  };
  for (const DateRow &row : rows) {
    EXPECT_EQ(QTK_TD_julday(row.year, row.month, row.day), row.julianDay)
        << row.year << "-" << row.month << "-" << row.day;
  }
}

// Surplus days simply count on: 30 February 2000 is one past the 29th, 2451604 + 1 = 2451605, and
// day 0 is the last day of the month before.
TEST(Julday, FoldsOutOfRangeDaysAndMonthsIntoNeighbouringMonths) {
  const DateRow rows[] = {
      {2000, 2, 30, 2451605},  // 2000-03-01
      {2000, 1, 0, 2451544},   // 1999-12-31
      {1999, 2, 29, 2451239},  // 1999-03-01
      {2000, 1, 32, 2451576},  // 2000-02-01
  };
  for (const DateRow &row : rows) {
    EXPECT_EQ(QTK_TD_julday(row.year, row.month, row.day), row.julianDay)
        << row.year << "-" << row.month << "-" << row.day;
  }
}

// 14 October 1582 must be 2299160, right before the 15th, so there is no switch to the Julian
// calendar.
TEST(Calday, GivesTheProlepticGregorianDateOfADayNumber) {
  const DateRow rows[] = {
      {2000, 1, 1, 2451545},   {-4713, 11, 24, 0},     {1582, 10, 14, 2299160},
      {1582, 10, 15, 2299161}, {1993, 1, 1, 2448989},  {2000, 2, 29, 2451604},
      {1900, 3, 1, 2415080},   {1900, 2, 28, 2415079}, {9999, 12, 31, 5373484},
  };
  for (const DateRow &row : rows) {
    // No row holds -1 in a date field, so an output left unwritten fails the comparison.
    int32_t year = -1;
    int32_t month = -1;
    int32_t day = -1;
    QTK_TD_calday(row.julianDay, &year, &month, &day);
    EXPECT_EQ(year, row.year) << row.julianDay;
    EXPECT_EQ(month, row.month) << row.julianDay;
    EXPECT_EQ(day, row.day) << row.julianDay;
  }
}

TEST(Calendar, EveryDateOfYears1To9999RoundTripsWithConsecutiveDayNumbers) {
  static constexpr int32_t kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int32_t expectedDay = QTK_TD_julday(1, 1, 1);
  int failures = 0;
  for (int32_t year = 1; year <= 9999 && failures < 10; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int32_t month = 1; month <= 12; ++month) {
      const int32_t length = kLength[month - 1] + ((month == 2 && leap) ? 1 : 0);
      for (int32_t day = 1; day <= length; ++day) {
        const int32_t jdn = QTK_TD_julday(year, month, day);
        int32_t y = 0;
        int32_t m = 0;
        int32_t d = 0;
        QTK_TD_calday(jdn, &y, &m, &d);
        if (jdn != expectedDay || y != year || m != month || d != day) {
          ADD_FAILURE() << year << "-" << month << "-" << day << ": day " << jdn << " (expected "
                        << expectedDay << "), back " << y << "-" << m << "-" << d;
          ++failures;
        }
        expectedDay = jdn + 1;
      }
    }
  }
  EXPECT_EQ(expectedDay, QTK_TD_julday(10000, 1, 1));
}
