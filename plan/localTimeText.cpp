// localTimeText: an instant of ISO 8601 UTC text as the civil time of a time zone.
//
// Given:    zone  the zone (findTimeZone)
//           utc   "YYYY-MM-DDThh:mm:ssZ", as the formats carry crossing_utc (seconds 00 .. 60,
//                 60 within a leap second)
// Returned: (function) "YYYY-MM-DDThh:mm:ss+hh:mm" (or "-hh:mm"): the zone's civil time at
//           that instant with the zone's offset from UTC there, daylight saving included, for
//           example "2011-11-14T21:02:14-05:00" for 2011-11-15T02:02:14Z in America/New_York;
//           an offset of whole minutes. Empty when utc is not of that form.
// Notes:    Civil time counts no leap seconds: an instant within a leap second (seconds 60)
//           keeps its 60 on the local clock, at the offset in force at the second before it,
//           as clocks that show the leap second do. An offset with seconds (a zone's local
//           mean time before it was standardised, long before the mission) is rounded to the
//           minute and the clock shown at that offset, so that the text still reads back as
//           the instant to within 30 s (ISO 8601 offsets have no seconds).
// Calls:    date::time_zone::get_info, date::sys_days.

#include <date/tz.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "plan.h"

namespace kova {

std::string localTimeText(const date::time_zone &zone, const std::string &utc) {
  // Exactly "DDDD-DD-DDTDD:DD:DDZ": digits where the pattern has D, its other characters
  // where it has them.
  static const char kPattern[] = "DDDD-DD-DDTDD:DD:DDZ";
  if (utc.size() != sizeof kPattern - 1) return "";
  for (std::size_t k = 0; k < utc.size(); ++k) {
    const bool digit = utc[k] >= '0' && utc[k] <= '9';
    if (kPattern[k] == 'D' ? !digit : utc[k] != kPattern[k]) return "";
  }
  const auto number = [&utc](std::size_t at, std::size_t length) {
    return std::stoi(utc.substr(at, length));
  };
  const int year = number(0, 4);
  const unsigned month = static_cast<unsigned>(number(5, 2));
  const unsigned day = static_cast<unsigned>(number(8, 2));
  const int hour = number(11, 2);
  const int minute = number(14, 2);
  const int second = number(17, 2);
  if (hour > 23 || minute > 59 || second > 60) return "";
  const date::year_month_day ymd{date::year{year}, date::month{month}, date::day{day}};
  if (!ymd.ok()) return "";
  const bool leapSecond = second == 60;
  const date::sys_seconds instant = date::sys_days{ymd} + std::chrono::hours{hour} +
                                    std::chrono::minutes{minute} +
                                    std::chrono::seconds{leapSecond ? 59 : second};
  const date::sys_info info = zone.get_info(instant);
  const std::chrono::minutes offset = date::round<std::chrono::minutes>(info.offset);
  const date::local_seconds local{instant.time_since_epoch() + offset};
  const date::local_days localDay = date::floor<date::days>(local);
  const date::year_month_day localDate{localDay};
  const date::hh_mm_ss<std::chrono::seconds> clock{local - localDay};

  const long offsetMinutes =
      static_cast<long>(offset.count() < 0 ? -offset.count() : offset.count());
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02ld:%02ld",
                static_cast<int>(localDate.year()), static_cast<unsigned>(localDate.month()),
                static_cast<unsigned>(localDate.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                leapSecond ? 60 : static_cast<int>(clock.seconds().count()),
                offset.count() < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
  return text;
}

}  // namespace kova
