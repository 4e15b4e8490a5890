// QTK_TD_TAItoUTCjd: continuous TAI seconds to a UTC Julian date pair.
//
// Given:    tai        TAI seconds since 1993-01-01T00:00:00 UTC
// Returned: utcJd      UTC pair in normal form; inside a leap second, the pair of the
//                      instant one second earlier. The TAI pair is built in utcJd first and
//                      converted in place, so when the leap-second file cannot be read
//                      utcJd holds the TAI pair.
//           (function) TIME_OK, TIME_IN_LEAP_SECOND, TIME_PREDICTED_LEAPS or TIME_FAILED,
//                      as QTK_TD_TAIjdtoUTCjd gives them
// Calls:    QTK_TD_TAItoTAIjd, QTK_TD_TAIjdtoUTCjd.
#include "qtk_time.h"

int QTK_TD_TAItoUTCjd(TaiSeconds tai, JulianDatePair utcJd)
{
  QTK_TD_TAItoTAIjd(tai, utcJd);
  return QTK_TD_TAIjdtoUTCjd(utcJd, utcJd);
}
