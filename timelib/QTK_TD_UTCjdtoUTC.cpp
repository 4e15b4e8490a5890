// QTK_TD_UTCjdtoUTC: UTC Julian date pair to form A UTC text.
//
// Given:    utcJd         UTC pair (any split; it is normalised first)
//           onLeapSecond  1: the instant meant is one second after utcJd, inside a leap
//                         second; any other value: it is utcJd itself
// Returned: utcText       "YYYY-MM-DDThh:mm:ss.ffffffZ", 27 characters and a terminator
//                         (the caller provides 28 bytes); written under TIME_OK and
//                         TIME_BAD_VALUE, not under TIME_FAILED
//           (function) TIME_OK         done; a leap second is written as second 60
//                      TIME_BAD_VALUE  a leap second was claimed where the table has none;
//                                      the text holds the time as computed, not second 60
//                      TIME_FAILED     the leap-second lookup failed, or the instant lies
//                                      outside the years -999 to 9999, whose text would
//                                      not fit in 27 characters; nothing is written
// Notes:    Half a microsecond is added before the time is cut to whole microseconds, so
//           it is rounded to the nearest one; rounding that reaches midnight gives
//           00:00:00.000000 of the next day. A "PREDICTED" entry is not reported here.
//           The text is the format "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ" written into 28
//           bytes, as snprintf writes it (a field that needs more digits than its width
//           takes them, a negative one its sign within the width, and anything beyond 27
//           characters is cut), but written digit by digit: the routine is called once per
//           pass of a report and once per element of an array, and snprintf would be most of
//           its cost.
// Shared:   the body, qtk_td::UTCjdtoUTC in this file, takes TAI-UTC from any lookup
//           (qtk_td::LeapLookup); kova::LeapSecondTable passes itself.
// Calls:    QTK_TD_JulianDateSplit, QTK_TD_calday, qtk_td::UTCjdtoTAIjd (with the lookup it
//           is given; the routine: qtk_td::processLeapLookup).
#include "qtk_time.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "qtk_td_leapsec.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kPrintRounding = 5e-7;  // s, half of the last printed digit
// The day part is held within this many days of JD 0 before it is cut to a day number,
// far beyond the printable years and well inside a 32-bit integer.
constexpr double kDayPartLimit = 1.0e8;
constexpr int32_t kFirstYear = -999;  // "%04d" prints -999 to 9999 in 4 characters
constexpr int32_t kLastYear = 9999;
constexpr std::size_t kTextSize = 28;  // 27 characters and a terminator

// Appends value as "%0<width>d" prints it: the sign (if negative) and the digits, with zeros
// between them up to `width` characters in all. Returns the end of what was written (at
// most 11 characters for any int and a width up to 11).
char *appendPadded(char *out, int value, int width) {
  char digits[10];
  int count = 0;
  // The magnitude in unsigned arithmetic, so that the most negative int is whole too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  if (value < 0) {
    *out++ = '-';
    width = width - 1;
  }
  for (int k = count; k < width; ++k) *out++ = '0';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// The form A text of the fields into utcText, as snprintf(utcText, kTextSize,
// "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", ...) writes it.
void writeFormA(char *utcText, int year, int month, int day, int hour, int minute, int second,
                int microsecond) {
  char text[80];  // 7 fields of at most 11 characters, 7 separators and the terminator
  char *p = appendPadded(text, year, 4);
  *p++ = '-';
  p = appendPadded(p, month, 2);
  *p++ = '-';
  p = appendPadded(p, day, 2);
  *p++ = 'T';
  p = appendPadded(p, hour, 2);
  *p++ = ':';
  p = appendPadded(p, minute, 2);
  *p++ = ':';
  p = appendPadded(p, second, 2);
  *p++ = '.';
  p = appendPadded(p, microsecond, 6);
  *p++ = 'Z';
  std::size_t length = static_cast<std::size_t>(p - text);
  if (length > kTextSize - 1) length = kTextSize - 1;
  std::memcpy(utcText, text, length);
  utcText[length] = '\0';
}

}  // namespace

int qtk_td::UTCjdtoUTC(const LeapLookup &leaps, const JulianDatePair utcJd, int onLeapSecond,
                       char *utcText) {
  JulianDatePair split;
  QTK_TD_JulianDateSplit(utcJd, split);
  const double d = split[0];
  const double f = split[1];
  if (!(std::fabs(d) < kDayPartLimit) || !(f >= 0.0 && f < 1.0)) {
    return TIME_FAILED;  // not a representable instant (infinite, NaN, far off)
  }

  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  QTK_TD_calday(static_cast<int32_t>(d + 0.5), &year, &month, &day);

  const double s = f * kSecondsPerDay + kPrintRounding;
  int hour = static_cast<int>(s / 3600.0);
  const double inHour = s - hour * 3600;
  const int minute = static_cast<int>(inHour / 60.0);
  int second = static_cast<int>(inHour - minute * 60);
  double whole = 0.0;
  const double part = std::modf(s, &whole);
  const int microsecond = static_cast<int>(part * 1000000.0);

  if (hour == 24) {  // rounded up to the next midnight
    hour = 0;
    QTK_TD_calday(static_cast<int32_t>(d + 1.5), &year, &month, &day);
  }
  if (year < kFirstYear || year > kLastYear) {
    return TIME_FAILED;
  }

  int status = TIME_OK;
  if (onLeapSecond == 1) {
    JulianDatePair scratch;
    const JulianDatePair normal = {d, f};
    const int check = qtk_td::UTCjdtoTAIjd(leaps, normal, 1, scratch);
    if (check == TIME_OK || check == TIME_PREDICTED_LEAPS) {
      if (hour == 23 && minute == 59 && second == 59) {
        second = 60;
      } else {
        status = TIME_BAD_VALUE;
      }
    } else if (check == TIME_BAD_VALUE) {
      status = TIME_BAD_VALUE;
    } else {
      return TIME_FAILED;
    }
  }

  writeFormA(utcText, static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), hour,
             minute, second, microsecond);
  return status;
}

int QTK_TD_UTCjdtoUTC(const JulianDatePair utcJd, int onLeapSecond, char *utcText) {
  return qtk_td::UTCjdtoUTC(qtk_td::processLeapLookup(), utcJd, onLeapSecond, utcText);
}
