// parseIsoInstant: an ISO 8601 instant with its zone, read strictly, as TaiSeconds.
//
// Given:    leaps   the leap-second table the instant is converted with
//           text    the instant, surrounding blanks already removed
// Returned: *tai    the instant, TaiSeconds (written on success only)
//           *why    on failure, what is wrong and what was expected (no field name)
//           (function) true when the text is one instant the table converts
// Notes:    1. The form is ISO 8601's extended calendar form with a zone:
//              YYYY-MM-DDThh:mm, then optionally :ss, then optionally a fraction of 1 to 9
//              digits after a point, then the zone: Z (UTC), or an offset from UTC +hh:mm,
//              +hhmm or +hh (or with -). Nothing else is taken: no lower-case t or z, no
//              space for the T, no basic form, no week or ordinal dates, no comma fraction,
//              no time without a zone (a local time names no instant).
//           2. Fields are checked: month 01 .. 12, a day the month has (by the calendar
//              routines: a date is valid when it goes to a Julian day number and back
//              unchanged), hour 00 .. 23, minute 00 .. 59, second 00 .. 60, offset hours
//              00 .. 23 and minutes 00 .. 59.
//           3. The offset is taken off in whole minutes (day, month and year carried through
//              the Julian day number); the seconds are unchanged by it. The resulting UTC
//              text, whole seconds, goes to the table's conversion (LeapSecondTable::
//              utcToTai), which takes second 60 only at 23:59 UTC of a day the table ends
//              with a leap second; the fraction is added after, in TAI, so that
//              23:59:60.5Z is half a second into the leap second.
// Calls:    QTK_TD_julday, QTK_TD_calday, LeapSecondTable::utcToTai, shownText.
#include <cstdio>
#include <string>

#include "area_detail.h"

namespace kova {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `count` digits at text[at], as a number; false when they are not all digits.
bool digitsAt(const std::string &text, std::size_t at, std::size_t count, int *value) {
  if (at + count > text.size()) return false;
  int v = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (!isDigit(text[at + k])) return false;
    v = v * 10 + (text[at + k] - '0');
  }
  *value = v;
  return true;
}

bool refuse(std::string *why, const std::string &text) {
  *why = text;
  return false;
}

const char *const kForm =
    "YYYY-MM-DDThh:mm[:ss[.fff]] with Z or an offset such as +02:00 was expected";

std::string two(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

bool parseIsoInstant(const LeapSecondTable &leaps, const std::string &text, double *tai,
                     std::string *why) {
  const std::string shown = "'" + area_detail::shownText(text) + "'";
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digitsAt(text, 0, 4, &year) || text.size() < 5 || text[4] != '-' ||
      !digitsAt(text, 5, 2, &month) || text.size() < 8 || text[7] != '-' ||
      !digitsAt(text, 8, 2, &day)) {
    return refuse(why, shown + " is not an ISO 8601 date and time (" + kForm + ")");
  }
  if (text.size() == 10) {
    return refuse(why, shown + " has no time of day (" + kForm + ")");
  }
  if (text[10] != 'T' || !digitsAt(text, 11, 2, &hour) || text.size() < 14 || text[13] != ':' ||
      !digitsAt(text, 14, 2, &minute)) {
    return refuse(why, shown + " is not an ISO 8601 date and time (" + kForm + ")");
  }
  std::size_t p = 16;
  std::string fraction;
  if (p < text.size() && text[p] == ':') {
    if (!digitsAt(text, p + 1, 2, &second)) {
      return refuse(why, shown + ": the seconds are not two digits (" + kForm + ")");
    }
    p += 3;
    if (p < text.size() && text[p] == '.') {
      ++p;
      while (p < text.size() && isDigit(text[p])) fraction += text[p++];
      if (fraction.empty() || fraction.size() > 9) {
        return refuse(why, shown + ": the fraction of a second must have 1 to 9 digits");
      }
    }
  }
  // The zone.
  int offsetMinutes = 0;
  if (p >= text.size()) {
    return refuse(why, shown + " has no zone: end it with Z for UTC or an offset such as +02:00");
  }
  if (text[p] == 'Z') {
    ++p;
  } else if (text[p] == '+' || text[p] == '-') {
    const int sign = text[p] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!digitsAt(text, p + 1, 2, &oh)) {
      return refuse(why, shown + ": the offset is not +hh, +hh:mm or +hhmm");
    }
    p += 3;
    if (p < text.size() && text[p] == ':') {
      if (!digitsAt(text, p + 1, 2, &om)) {
        return refuse(why, shown + ": the offset is not +hh, +hh:mm or +hhmm");
      }
      p += 3;
    } else if (p < text.size() && isDigit(text[p])) {
      if (!digitsAt(text, p, 2, &om)) {
        return refuse(why, shown + ": the offset is not +hh, +hh:mm or +hhmm");
      }
      p += 2;
    }
    if (oh > 23 || om > 59) {
      return refuse(why,
                    shown + ": offset " + two(oh) + ":" + two(om) + " is outside 00:00 .. 23:59");
    }
    offsetMinutes = sign * (oh * 60 + om);
  } else {
    return refuse(why, shown + ": '" + area_detail::shownText(text.substr(p, 1)) +
                           "' where the zone (Z or an offset such as +02:00) was expected");
  }
  if (p != text.size()) {
    return refuse(why, shown + ": '" + area_detail::shownText(text.substr(p)) +
                           "' follows the zone (" + kForm + ")");
  }

  if (month < 1 || month > 12) {
    return refuse(why, shown + ": month " + two(month) + " is outside 01 .. 12");
  }
  const std::int32_t jd = QTK_TD_julday(year, month, day);
  std::int32_t y2 = 0, m2 = 0, d2 = 0;
  QTK_TD_calday(jd, &y2, &m2, &d2);
  if (day < 1 || y2 != year || m2 != month || d2 != day) {
    return refuse(
        why, shown + ": " + std::to_string(year) + "-" + two(month) + " has no day " + two(day));
  }
  if (hour > 23) return refuse(why, shown + ": hour " + two(hour) + " is outside 00 .. 23");
  if (minute > 59) return refuse(why, shown + ": minute " + two(minute) + " is outside 00 .. 59");
  if (second > 60) return refuse(why, shown + ": second " + two(second) + " is outside 00 .. 60");

  // Note 3: to UTC in whole minutes, then the table.
  const std::int64_t minutes =
      static_cast<std::int64_t>(jd) * 1440 + hour * 60 + minute - offsetMinutes;
  std::int64_t utcDay = minutes / 1440;
  std::int64_t ofDay = minutes % 1440;
  if (ofDay < 0) ofDay += 1440, utcDay -= 1;
  std::int32_t uy = 0, um = 0, ud = 0;
  QTK_TD_calday(static_cast<std::int32_t>(utcDay), &uy, &um, &ud);
  if (uy < 0 || uy > 9999) {
    return refuse(why, shown + " lies outside the years 0000 .. 9999 in UTC");
  }
  char utc[40];
  std::snprintf(utc, sizeof utc, "%04d-%02d-%02dT%02d:%02d:%02dZ", static_cast<int>(uy),
                static_cast<int>(um), static_cast<int>(ud), static_cast<int>(ofDay / 60),
                static_cast<int>(ofDay % 60), second);
  double whole = 0.0;
  const int status = leaps.utcToTai(utc, &whole);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    if (second == 60 && status == TIME_BAD_VALUE) {
      return refuse(why, shown +
                             ": second 60 is a leap second, which falls at 23:59:60 UTC "
                             "only (this is " +
                             std::string(utc).substr(11, 8) + " UTC)");
    }
    if (leaps.status() != TIME_OK) {
      return refuse(why, shown + " cannot be converted: the leap-second table is not usable");
    }
    if (second == 60) {
      return refuse(why, shown + ": no leap second ended " + std::string(utc).substr(0, 10) +
                             " (the leap-second table has none there)");
    }
    return refuse(why, shown + " cannot be converted to TAI with the leap-second table");
  }
  double part = 0.0;
  if (!fraction.empty()) {
    // The digits as one integer over a power of ten: correctly rounded, not a sum of steps.
    long long digits = 0;
    long long power = 1;
    for (char c : fraction) digits = digits * 10 + (c - '0'), power *= 10;
    part = static_cast<double>(digits) / static_cast<double>(power);
  }
  *tai = whole + part;
  return true;
}

}  // namespace kova
