// matchupSearchDates: the dates a point search is given to find a record's matchups.
//
// Given:    leaps          the leap-second table
//           recordTai      the record's instant, TaiSeconds
//           withinMinutes  the window's half-width, minutes, at least 0
// Returned: *start, *stop  the search's dates (written on success only)
//           *error         kBadWindow for a window that is not a finite number at least 0,
//                          kBadTime when the table cannot convert the window's ends
//           (function) true when the dates were found
// Notes:    A search over dates covers the start date from 00:00 UTC to the stop date at
//           01:00 UTC, in whole orbits, and a pass's crossing can lie up to an orbit (about
//           an hour and a half) from its orbit's time. So the window is widened by two hours
//           at each end: start is the UTC date of (record - window - 2 h), stop the day
//           after the UTC date of (record + window + 2 h). The search then finds every pass
//           within the window, and some beyond it, which matchObservation leaves out.
// Calls:    LeapSecondTable::taiToUtc, QTK_TD_julday, QTK_TD_calday, realText.
#include <cmath>
#include <cstdlib>

#include "area_detail.h"

namespace kova {

namespace {

constexpr double kMarginSeconds = 2.0 * 3600.0;

bool utcDate(const LeapSecondTable &leaps, double tai, Date *date) {
  char text[64] = {0};
  const int status = leaps.taiToUtc(tai, text);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) return false;
  // YYYY-MM-DD... (four-digit years: the table's range)
  if (text[4] != '-' || text[7] != '-') return false;
  date->year = std::atoi(std::string(text, 4).c_str());
  date->month = std::atoi(std::string(text + 5, 2).c_str());
  date->day = std::atoi(std::string(text + 8, 2).c_str());
  return true;
}

}  // namespace

bool matchupSearchDates(const LeapSecondTable &leaps, double recordTai, double withinMinutes,
                        Date *start, Date *stop, AreaError *error) {
  if (!(std::isfinite(withinMinutes) && withinMinutes >= 0.0)) {
    error->code = AreaErrorCode::kBadWindow;
    error->text = "the window " + area_detail::realText(withinMinutes) +
                  " is not a number of minutes at least 0";
    return false;
  }
  const double reach = withinMinutes * 60.0 + kMarginSeconds;
  Date first{0, 0, 0};
  Date last{0, 0, 0};
  if (!std::isfinite(recordTai) || !utcDate(leaps, recordTai - reach, &first) ||
      !utcDate(leaps, recordTai + reach, &last)) {
    error->code = AreaErrorCode::kBadTime;
    error->text = "the window of " + area_detail::realText(withinMinutes) +
                  " minutes around the record's time cannot be converted to UTC dates";
    return false;
  }
  std::int32_t y = 0, m = 0, d = 0;
  QTK_TD_calday(QTK_TD_julday(last.year, last.month, last.day) + 1, &y, &m, &d);
  *start = first;
  *stop = Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
  return true;
}

}  // namespace kova
