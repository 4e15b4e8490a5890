// timeWindowHolds: whether a second of the day lies in a window of the clock.
//
// Given:    window       startMinute, endMinute, 0 .. 1439, different
//           secondOfDay  seconds since the day's midnight, 0 <= s < 86401 (86400 .. 86401 is
//                        a leap second, 23:59:60, the last second of its day)
// Returned: (function)   start <= s < end, with start = startMinute * 60 s and
//                        end = endMinute * 60 s, when start < end; s >= start or s < end
//                        when the window reaches across midnight (end < start)
// Notes:    The start is in and the end is out, so that windows placed end to end (06:00-
//           18:00 and 18:00-06:00) share no instant and together hold the whole day. A leap
//           second lies at the end of its day: in a window across midnight (or one ending
//           at 00:00), in no window that ends within the day. NaN lies in none.
// Calls:    nothing.
#include "kova_conditions.h"

namespace kova {

namespace {
constexpr double kSecondsPerMinute = 60.0;
}  // namespace

bool timeWindowHolds(const TimeWindow &window, double secondOfDay) {
  const double start = window.startMinute * kSecondsPerMinute;
  const double end = window.endMinute * kSecondsPerMinute;
  if (start < end) return secondOfDay >= start && secondOfDay < end;
  return secondOfDay >= start || (secondOfDay >= 0.0 && secondOfDay < end);
}

}  // namespace kova
