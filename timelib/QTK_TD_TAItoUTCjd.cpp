// QTK_TD_TAItoUTCjd: continuous TAI seconds to a UTC Julian date pair.
//
// Given:    tai        TAI seconds since 1993-01-01T00:00:00 UTC
// Returned: utcJd      UTC pair in normal form; inside a leap second, the pair of the
//                      instant one second earlier. The TAI pair is built in utcJd first and
//                      converted in place, so when the leap-second file cannot be read
//                      utcJd holds the TAI pair.
//           (function) TIME_OK, TIME_IN_LEAP_SECOND, TIME_PREDICTED_LEAPS or TIME_FAILED,
//                      as QTK_TD_TAIjdtoUTCjd gives them
// Shared:   the body, qtk_td::TAItoUTCjd in this file, takes TAI-UTC from any lookup
//           (qtk_td::LeapLookup); kova::LeapSecondTable passes itself.
// Calls:    QTK_TD_TAItoTAIjd, qtk_td::TAIjdtoUTCjd (with the lookup it is given; the
//           routine: qtk_td::processLeapLookup).
#include "qtk_time.h"

#include "qtk_td_leapsec.h"

int qtk_td::TAItoUTCjd(const LeapLookup &leaps, TaiSeconds tai, JulianDatePair utcJd) {
  QTK_TD_TAItoTAIjd(tai, utcJd);
  return qtk_td::TAIjdtoUTCjd(leaps, utcJd, utcJd);
}

int QTK_TD_TAItoUTCjd(TaiSeconds tai, JulianDatePair utcJd) {
  return qtk_td::TAItoUTCjd(qtk_td::processLeapLookup(), tai, utcJd);
}
