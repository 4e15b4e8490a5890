// QTK_TD_UTCtoUTCjd: UTC text (CCSDS ASCII time code A or B) to a UTC Julian date pair.
//
// Given:    utcText    form A (YYYY-MM-DDThh:mm:ss.fff...Z) or form B (YYYY-DDDThh:...)
//                      text; it may stop after the date, the hour, the minute or the whole
//                      seconds, the missing fields counting as 0
// Returned: utcJd      {midnight that begins the date, fraction of the day}; set to (0, 0)
//                      first, and holding the result under TIME_OK and TIME_IN_LEAP_SECOND
//           (function) TIME_OK              the pair is the instant
//                      TIME_IN_LEAP_SECOND  the text names second 60 of 23:59 (a leap
//                                           second); the pair is that of the instant one
//                                           second earlier, 23:59:59 and the same fraction
//                      TIME_BAD_FORMAT      the text breaks the time code grammar
//                      TIME_BAD_VALUE       a field is out of range
// Notes:    The check examines the first 27 characters only, and so does everything here:
//           form A text is cut to its first 27 characters (at most 7 fraction digits).
//           Form B text is rewritten to form A from those same 27 characters, and the
//           rewrite, 2 characters longer, is cut to 27 in turn: a form B text with 8 or
//           9 fraction digits is read, like form A text, to 7 of them. Nothing ever
//           overruns the 28-byte working copy.
//           Whether a leap second really ended that day is not asked here; the UTC to TAI
//           step does that against the leap-second table.
//           The checked text's fields are read digit by digit (readFields), to the values
//           sscanf with "%4d-%2d-%2dT%2d:%2d:%lfZ" gives: the routine is called once per
//           element of an array, and sscanf would be most of its cost.
// Calls:    QTK_TD_timeCheck, QTK_TD_ASCIItime_BtoA, QTK_TD_julday.
#include "qtk_time.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr std::size_t kWindow = 27;  // characters the time code check examines
constexpr double kSecondsPerDay = 86400.0;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the `count` digits at text (the check has made them digits).
int digitsAt(const char *text, int count) {
  int value = 0;
  for (int k = 0; k < count; ++k) value = value * 10 + (text[k] - '0');
  return value;
}

// The fields of checked form A text, as sscanf(working, "%4d-%2d-%2dT%2d:%2d:%lfZ", ...)
// reads them: each field in turn while the text goes on, the ones after the text's end left
// as they are (0). The check guarantees the layout up to the end of the text (or the first
// "Z", where the seconds end): digits where digits belong, every separator in its place,
// and fraction digits after a point. The seconds, "ss" or "ss.f..." with at most seven
// fraction digits, are the integer of all their digits divided by the power of ten of the
// fraction: both are exact doubles, so the one rounding of the division gives the double
// nearest the decimal, which is what strtod gives (in the C locale; this reading does not
// depend on the locale at all).
void readFields(const char *working, int *year, int *month, int *day, int *hour, int *minute,
                double *second) {
  *year = digitsAt(working, 4);
  if (working[4] != '-') return;
  *month = digitsAt(working + 5, 2);
  if (working[7] != '-') return;
  *day = digitsAt(working + 8, 2);
  if (working[10] != 'T') return;
  *hour = digitsAt(working + 11, 2);
  if (working[13] != ':') return;
  *minute = digitsAt(working + 14, 2);
  if (working[16] != ':') return;
  const char *p = working + 17;
  std::int64_t digits = 0;
  for (; isDigit(*p); ++p) digits = digits * 10 + (*p - '0');
  double scale = 1.0;
  if (*p == '.') {
    for (++p; isDigit(*p); ++p) {
      digits = digits * 10 + (*p - '0');
      scale = scale * 10.0;
    }
  }
  *second = static_cast<double>(digits) / scale;
}

}  // namespace

int QTK_TD_UTCtoUTCjd(const char *utcText, JulianDatePair utcJd) {
  utcJd[0] = 0.0;
  utcJd[1] = 0.0;

  int status = QTK_TD_timeCheck(utcText);
  char working[kWindow + 1];
  if (status == TIME_IS_FORMAT_B) {
    // The rewrite copies its input's tail to the end, so it is given only the examined
    // window: at most 27 characters in, 29 out, and a terminator.
    char window[kWindow + 1];
    std::strncpy(window, utcText, kWindow);
    window[kWindow] = '\0';
    char rewritten[kWindow + 3];
    const int rewrite = QTK_TD_ASCIItime_BtoA(window, rewritten);
    if (rewrite != TIME_OK) {
      return (rewrite == TIME_BAD_VALUE) ? TIME_BAD_VALUE : TIME_BAD_FORMAT;
    }
    std::memcpy(working, rewritten, kWindow);
    working[kWindow] = '\0';
    status = TIME_OK;
  } else if (status == TIME_OK) {
    std::strncpy(working, utcText, kWindow);
    working[kWindow] = '\0';
  } else if (status == TIME_BAD_VALUE) {
    return TIME_BAD_VALUE;
  } else {
    return TIME_BAD_FORMAT;
  }

  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  double second = 0.0;
  readFields(working, &year, &month, &day, &hour, &minute, &second);

  if (second >= 60.0) {
    second = second - 1.0;  // carried as 23:59:59.x with the leap-second status
    status = TIME_IN_LEAP_SECOND;
  }

  const double hourSeconds = hour * 3600.0;
  const double minuteSeconds = minute * 60.0;
  const double secondOfDay = hourSeconds + minuteSeconds + second;
  utcJd[1] = secondOfDay / kSecondsPerDay;
  utcJd[0] = QTK_TD_julday(year, month, day) - 0.5;  // the midnight that begins the date
  return status;
}
