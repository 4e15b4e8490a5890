// kovapy::utcNanoseconds: a crossing as NumPy's datetime64[ns], from TAI seconds.
//
// Given:    leaps   the leap-second table the search converts with
//           tai     the instant, TaiSeconds (seconds since 1993-01-01T00:00:00 UTC)
// Returned: (value) nanoseconds since 1970-01-01T00:00:00 UTC, not counting leap seconds
//                   (as datetime64 counts), to the microsecond: the table's form A text
//                   "YYYY-MM-DDThh:mm:ss.ffffffZ" read back; NaT (INT64_MIN) when the table
//                   cannot convert the instant
// Notes:    1. The text is that of kova.tai_to_utc for the same instant, so that the two
//              agree to the microsecond.
//           2. datetime64 has no second 60: an instant inside a leap second is given as the
//              last nanosecond of 23:59:59 of its day, so that the times keep their order
//              (never earlier than a crossing before it) and their calendar day.
// Calls:    kova::LeapSecondTable::taiToUtc.
#include <limits>

#include "kova_python.h"

namespace kovapy {

namespace {

constexpr std::int64_t kNaT = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kNanosecondsPerSecond = 1000000000;
constexpr std::int64_t kNanosecondsPerMicrosecond = 1000;
constexpr std::int64_t kSecondsPerDay = 86400;

// The digits text[at .. at + count) as a number; false when one is not a digit.
bool digits(const char *text, int at, int count, int *value) {
  *value = 0;
  for (int i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::int64_t utcNanoseconds(const kova::LeapSecondTable &leaps, double tai) {
  char text[64] = {};  // form A: 27 characters for a four-digit year
  if (!conversionOk(leaps.taiToUtc(tai, text))) return kNaT;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micro = 0;
  if (!digits(text, 0, 4, &year) || text[4] != '-' || !digits(text, 5, 2, &month) ||
      text[7] != '-' || !digits(text, 8, 2, &day) || text[10] != 'T' ||
      !digits(text, 11, 2, &hour) || text[13] != ':' || !digits(text, 14, 2, &minute) ||
      text[16] != ':' || !digits(text, 17, 2, &second) || text[19] != '.' ||
      !digits(text, 20, 6, &micro) || text[26] != 'Z') {
    return kNaT;
  }
  const date::year_month_day civil{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
  if (!civil.ok()) return kNaT;
  const std::int64_t days = date::sys_days{civil}.time_since_epoch().count();
  if (second == 60) {  // inside a leap second: the last instant datetime64 has of that day
    return (days * kSecondsPerDay + kSecondsPerDay) * kNanosecondsPerSecond - 1;
  }
  const std::int64_t seconds = days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return seconds * kNanosecondsPerSecond + micro * kNanosecondsPerMicrosecond;
}

}  // namespace kovapy
