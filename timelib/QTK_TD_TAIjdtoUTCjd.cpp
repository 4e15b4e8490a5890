// QTK_TD_TAIjdtoUTCjd: TAI Julian date pair to UTC Julian date pair.
//
// Given:    taiJd      TAI pair {T0, T1} in normal form
// Returned: utcJd      UTC pair in normal form; for an instant inside a leap second, the
//                      pair of the instant one second earlier (23:59:59.x). It may be the
//                      same pair as taiJd. Not written when the first lookup fails; when
//                      the second fails it holds the first estimate (TAI less TAI-UTC of
//                      the entry found for the TAI date).
//           (function) TIME_OK               done
//                      TIME_IN_LEAP_SECOND   the instant lies inside a leap second
//                      TIME_PREDICTED_LEAPS  done, with a table entry marked "PREDICTED"
//                      TIME_FAILED           a leap-second lookup failed
// Notes:    The table is indexed by UTC, so the TAI date is first looked up as if it were
//           UTC. When the entry found began after the UTC midnight of the estimate, the
//           UTC instant may lie before that entry took effect: it is looked up again and
//           the difference of the two TAI-UTC values applied. If that pushes the fraction
//           to a whole day, the instant is the leap second the entry inserted; when the
//           second lookup finds the same entry (an estimate just before the first entry
//           of the table, which serves earlier dates too), nothing was inserted and the
//           pair is only brought back into normal form.
// Shared:   the body, qtk_td::TAIjdtoUTCjd in this file, takes TAI-UTC from any lookup
//           (qtk_td::LeapLookup); kova::LeapSecondTable passes itself.
// Calls:    the lookup it is given (the routine: QTK_TD_LeapSec, through
//           qtk_td::processLeapLookup).
#include "qtk_time.h"

#include <cstring>

#include "qtk_td_leapsec.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;
constexpr double kOneSecond = 1.1574074074074073e-05;  // days, the double nearest 1/86400
constexpr char kPredicted[10] = "PREDICTED";           // compared over all 10 bytes
}  // namespace

int qtk_td::TAIjdtoUTCjd(const LeapLookup &leaps, const JulianDatePair taiJd,
                         JulianDatePair utcJd) {
  const double t0 = taiJd[0];
  const double t1 = taiJd[1];

  double delta = 0.0;
  double last = 0.0;
  double next = 0.0;
  char word[10];
  if (leaps.lookup(taiJd, &delta, &last, &next, word) != TIME_OK) {
    return TIME_FAILED;
  }

  // First estimate, with TAI-UTC of the entry in force at the TAI date.
  double u0 = t0;
  const double offset = delta / kSecondsPerDay;
  double u1 = t1 - offset;
  if (u1 < 0.0) {
    u0 = u0 - 1.0;
    u1 = u1 + 1.0;
  }
  if (u1 >= 1.0) {
    u0 = u0 + 1.0;
    u1 = u1 - 1.0;
  }

  const char *wordInUse = word;
  char word2[10];
  bool inLeapSecond = false;
  if (last > u0) {
    const JulianDatePair estimate = {u0, u1};
    double delta2 = 0.0;
    double last2 = 0.0;
    double next2 = 0.0;
    if (leaps.lookup(estimate, &delta2, &last2, &next2, word2) != TIME_OK) {
      utcJd[0] = u0;
      utcJd[1] = u1;
      return TIME_FAILED;
    }
    const double d = delta - delta2;
    const double correction = d / kSecondsPerDay;
    u1 = u1 + correction;
    if (d > 0.0 && u1 >= 1.0 && last2 != last) {
      u1 = u1 - kOneSecond;  // inside the inserted second: carried as 23:59:59.x
      inLeapSecond = true;
    } else {
      wordInUse = word2;
      if (u1 >= 1.0) {
        // The same entry both times (an estimate before the table's first entry, which
        // that entry also serves): d is only its drift between the two dates, no second
        // was inserted, and the instant is the first entry's midnight or just after.
        u0 = u0 + 1.0;
        u1 = u1 - 1.0;
      }
    }
  }

  utcJd[0] = u0;
  utcJd[1] = u1;
  if (inLeapSecond) {
    return TIME_IN_LEAP_SECOND;
  }
  return (std::memcmp(wordInUse, kPredicted, sizeof kPredicted) == 0) ? TIME_PREDICTED_LEAPS
                                                                      : TIME_OK;
}

int QTK_TD_TAIjdtoUTCjd(const JulianDatePair taiJd, JulianDatePair utcJd) {
  return qtk_td::TAIjdtoUTCjd(qtk_td::processLeapLookup(), taiJd, utcJd);
}
