// QTK_TD_UTCjdtoTAIjd: UTC Julian date pair to TAI Julian date pair.
//
// Given:    utcJd         UTC pair {U0, U1} in normal form
//           onLeapSecond  1: the instant meant lies inside a leap second, one second after
//                         utcJd (which is then 23:59:59.x); any other value: it does not
// Returned: taiJd         {U0, U1 + (E + TAI-UTC) / 86400}, E the extra leap second (1 or
//                         0), a whole day carried when the fraction reaches 1; written
//                         under every status but TIME_FAILED
//           (function) TIME_OK               done
//                      TIME_PREDICTED_LEAPS  done, with a table entry marked "PREDICTED"
//                      TIME_BAD_VALUE        a leap second claimed where the table has
//                                            none, or an instant in a second the table
//                                            removes at the next midnight
//                      TIME_FAILED           the leap-second lookup failed
// Notes:    A leap second is real when looking one second ahead crosses into an entry that
//           begins within that second. A second is removed when the next entry, starting
//           at the next midnight, lowers TAI-UTC: the day then ends (1 - 1/86400) early,
//           which is only tested from the fraction 0.999 on. A failure of the look-ahead
//           lookup skips its test.
// Shared:   the body, qtk_td::UTCjdtoTAIjd in this file, takes TAI-UTC from any lookup
//           (qtk_td::LeapLookup); kova::LeapSecondTable passes itself.
// Calls:    the lookup it is given (the routine: QTK_TD_LeapSec, through
//           qtk_td::processLeapLookup).
#include "qtk_time.h"

#include <cstring>

#include "qtk_td_leapsec.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kOneSecond = 1.1574074074074073e-05;  // days, the double nearest 1/86400
constexpr double kEndOfDay = 0.999;           // from here a second removed at midnight is possible
constexpr char kPredicted[10] = "PREDICTED";  // compared over all 10 bytes
}  // namespace

int qtk_td::UTCjdtoTAIjd(const LeapLookup &leaps, const JulianDatePair utcJd, int onLeapSecond,
                         JulianDatePair taiJd) {
  const double u0 = utcJd[0];
  const double u1 = utcJd[1];

  double delta = 0.0;
  double last = 0.0;
  double next = 0.0;
  char word[10];
  if (leaps.lookup(utcJd, &delta, &last, &next, word) != TIME_OK) {
    return TIME_FAILED;
  }
  int status =
      (std::memcmp(word, kPredicted, sizeof kPredicted) == 0) ? TIME_PREDICTED_LEAPS : TIME_OK;

  const double ahead = u1 + kOneSecond;
  const JulianDatePair secondLater = {u0, ahead};
  double delta2 = 0.0;
  double last2 = 0.0;
  double next2 = 0.0;
  char word2[10];
  double extra;
  if (onLeapSecond == 1) {
    extra = 1.0;
    if (leaps.lookup(secondLater, &delta2, &last2, &next2, word2) == TIME_OK) {
      const double dayEnd = 1.0 + (delta2 - delta) / kSecondsPerDay;
      if (ahead > dayEnd || last2 == last) {
        status = TIME_BAD_VALUE;  // no leap second inserted there
      }
    }
  } else {
    extra = 0.0;
    if (next == u0 + 1.0 && u1 >= kEndOfDay) {
      if (leaps.lookup(secondLater, &delta2, &last2, &next2, word2) == TIME_OK) {
        const double dayEnd = 1.0 + (delta2 - delta) / kSecondsPerDay;
        if (u1 >= dayEnd) {
          status = TIME_BAD_VALUE;  // a second the next entry removes
        }
      }
    }
  }

  double day = u0;
  const double offset = (extra + delta) / kSecondsPerDay;
  double fraction = u1 + offset;
  if (fraction >= 1.0) {
    day = day + 1.0;
    fraction = fraction - 1.0;
  }
  taiJd[0] = day;
  taiJd[1] = fraction;
  return status;
}

int QTK_TD_UTCjdtoTAIjd(const JulianDatePair utcJd, int onLeapSecond, JulianDatePair taiJd) {
  return qtk_td::UTCjdtoTAIjd(qtk_td::processLeapLookup(), utcJd, onLeapSecond, taiJd);
}
