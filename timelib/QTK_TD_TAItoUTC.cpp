// QTK_TD_TAItoUTC: continuous TAI seconds to form A UTC text.
//
// Given:    tai        TAI seconds since 1993-01-01T00:00:00 UTC
// Returned: utcText    "YYYY-MM-DDThh:mm:ss.ffffffZ" (the caller provides 28 bytes), the
//                      time rounded to the microsecond; an instant inside a leap second has
//                      second 60. Complete under TIME_OK and TIME_PREDICTED_LEAPS; nothing
//                      usable under TIME_FAILED
//           (function) TIME_OK               done
//                      TIME_PREDICTED_LEAPS  done, with a table entry marked "PREDICTED"
//                      TIME_FAILED           a leap-second lookup failed, or the instant
//                                            cannot be written as form A text
// Notes:    An instant inside a leap second comes back as TIME_OK even when the entry in
//           use is predicted: the leap second is carried by the text itself.
// Shared:   the body, qtk_td::TAItoUTC in this file, takes TAI-UTC from any lookup
//           (qtk_td::LeapLookup); kova::LeapSecondTable passes itself.
// Calls:    QTK_TD_TAItoTAIjd, qtk_td::TAIjdtoUTCjd, qtk_td::UTCjdtoUTC (with the lookup it
//           is given; the routine: qtk_td::processLeapLookup).
#include "qtk_time.h"

#include "qtk_td_leapsec.h"

int qtk_td::TAItoUTC(const LeapLookup &leaps, TaiSeconds tai, char *utcText) {
  JulianDatePair taiJd;
  QTK_TD_TAItoTAIjd(tai, taiJd);
  JulianDatePair utcJd;
  int status = qtk_td::TAIjdtoUTCjd(leaps, taiJd, utcJd);
  int onLeapSecond;
  if (status == TIME_IN_LEAP_SECOND) {
    onLeapSecond = 1;
    status = TIME_OK;
  } else if (status == TIME_OK || status == TIME_PREDICTED_LEAPS) {
    onLeapSecond = 0;
  } else {
    return TIME_FAILED;
  }

  if (qtk_td::UTCjdtoUTC(leaps, utcJd, onLeapSecond, utcText) != TIME_OK) {
    return TIME_FAILED;
  }
  return status;
}

int QTK_TD_TAItoUTC(TaiSeconds tai, char *utcText) {
  return qtk_td::TAItoUTC(qtk_td::processLeapLookup(), tai, utcText);
}
