// windowFromDates: the instants of a range of whole UTC days, as TAI seconds.
//
// Given:    leaps    the leap-second table (the Search's)
//           start    the first day of the window (a day of the Gregorian calendar)
//           stop     the last day, not before start
// Returned: *window  start: TaiSeconds of start at 00:00:00 UTC; end: TaiSeconds of the day
//                    after stop at 00:00:00 UTC; written on success only
//           (function) TIME_OK, or TIME_PREDICTED_LEAPS when either midnight is converted
//                    with an entry marked predicted (the window is set); TIME_BAD_VALUE when
//                    a date is not a day of the calendar or stop is before start;
//                    TIME_FAILED when the table cannot convert a midnight
// Notes:    1. The window is half open: it holds every crossing of the days asked for,
//              from the first instant of the first day up to, not including, the first
//              instant after the last day (crossingInWindow). A crossing at 00:00:00 of the
//              start day is in; one at 00:00:00 of the day after the stop day is out.
//           2. The end is stop + 1 day at 00:00:00, not stop at 23:59:59, so that a leap
//              second at the end of the stop day (23:59:60) is in, and the window lasts
//              86400 s per day plus any leap seconds inserted within it.
//           3. The days are counted with the date library (sys_days), each midnight given to
//              the table as the UTC Julian date {2440587.5 + days since 1970-01-01, 0}.
// Calls:    LeapSecondTable::utcJdToTaiJd, QTK_TD_TAIjdtoTAI.
#include "kova_conditions.h"

namespace kova {

namespace {

constexpr double kUnixEpochJd = 2440587.5;  // Julian date of 1970-01-01T00:00:00 UTC

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

// TaiSeconds of a day's 00:00:00 UTC; the table's status.
int midnightTai(const LeapSecondTable &leaps, date::sys_days day, TaiSeconds *tai) {
  const JulianDatePair utc = {kUnixEpochJd + static_cast<double>(day.time_since_epoch().count()),
                              0.0};
  JulianDatePair taiJd;
  const int status = leaps.utcJdToTaiJd(utc, 0, taiJd);
  if (!converted(status)) return TIME_FAILED;
  *tai = QTK_TD_TAIjdtoTAI(taiJd);
  return status;
}

}  // namespace

int windowFromDates(const LeapSecondTable &leaps, const date::year_month_day &start,
                    const date::year_month_day &stop, TaiWindow *window) {
  if (!start.ok() || !stop.ok()) return TIME_BAD_VALUE;
  const date::sys_days first{start};
  const date::sys_days afterLast = date::sys_days{stop} + date::days{1};
  if (afterLast <= first) return TIME_BAD_VALUE;
  TaiSeconds from = 0.0;
  TaiSeconds to = 0.0;
  const int startStatus = midnightTai(leaps, first, &from);
  if (!converted(startStatus)) return startStatus;
  const int endStatus = midnightTai(leaps, afterLast, &to);
  if (!converted(endStatus)) return endStatus;
  window->start = from;
  window->end = to;
  return startStatus == TIME_PREDICTED_LEAPS ? startStatus : endStatus;
}

}  // namespace kova
