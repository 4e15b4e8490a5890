// utcSecondOfDay: the second of the UTC day an instant's ISO text shows.
//
// Given:    leaps    the leap-second table the texts are written with (the Search's)
//           tai      the instant, TaiSeconds
// Returned: *second  hh * 3600 + mm * 60 + ss of the instant rounded to the nearest second,
//                    0 .. 86399, or 86400 inside a leap second (ss = 60); written on success
//                    only
//           (function) TIME_OK or TIME_PREDICTED_LEAPS on success; TIME_FAILED when the
//                    instant is not finite or the table cannot convert it
// Notes:    1. The clock is the one the outputs print (isoUtcFromTai: the instant plus half a
//              a second, its form A text cut at the second), computed here from the UTC
//              Julian date with the text's own arithmetic (seconds of the fraction plus half
//              a microsecond, cut to hours, minutes and seconds), so that a condition on the
//              clock agrees with the printed clock to the second, also at the limits of a
//              window.
//           2. For a pass's local mean solar time give kova::localMeanSolarTai(longitude,
//              crossingTai): its UTC clock is the lmst the outputs print, and the one the
//              figures' day passes (06:00:00 <= lmst < 18:00:00) are counted on.
// Calls:    LeapSecondTable::taiToUtcJd.
#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {

constexpr double kRoundToSecond = 0.5;   // s: the texts round to the nearest second
constexpr double kPrintRounding = 5e-7;  // s: the form A text rounds to the microsecond
constexpr double kSecondsPerDay = 86400.0;
constexpr int kLeapSecond = 86400;

}  // namespace

int utcSecondOfDay(const LeapSecondTable &leaps, TaiSeconds tai, int *second) {
  if (!std::isfinite(tai)) return TIME_FAILED;
  JulianDatePair utc;
  int status = leaps.taiToUtcJd(tai + kRoundToSecond, utc);
  const bool inLeapSecond = status == TIME_IN_LEAP_SECOND;
  if (inLeapSecond) {
    status = TIME_OK;
  } else if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return TIME_FAILED;
  }
  const double f = utc[1];
  if (!(f >= 0.0 && f < 1.0)) return TIME_FAILED;
  const double s = f * kSecondsPerDay + kPrintRounding;
  int hour = static_cast<int>(s / 3600.0);
  const double inHour = s - hour * 3600;
  const int minute = static_cast<int>(inHour / 60.0);
  const int sec = static_cast<int>(inHour - minute * 60);
  if (hour == 24) hour = 0;  // rounded up to the next midnight
  // Inside a leap second the pair is the instant one second earlier, 23:59:59.
  *second = inLeapSecond ? kLeapSecond : hour * 3600 + minute * 60 + sec;
  return status;
}

}  // namespace kova
