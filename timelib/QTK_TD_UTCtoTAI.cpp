// QTK_TD_UTCtoTAI: UTC text (CCSDS ASCII time code A or B) to continuous TAI seconds.
//
// Given:    utcText    form A or form B UTC text; second 60 of 23:59 names a leap second
// Returned: tai        TAI seconds since 1993-01-01T00:00:00 UTC; written under TIME_OK and
//                      TIME_PREDICTED_LEAPS only, otherwise left as it was
//           (function) TIME_OK               done
//                      TIME_PREDICTED_LEAPS  done, with a table entry marked "PREDICTED"
//                      TIME_BAD_FORMAT       the text breaks the time code grammar
//                      TIME_BAD_VALUE        a field of the text is out of range
//                      TIME_FAILED           the leap-second lookup failed, or the text
//                                            names a leap second (or a removed second)
//                                            that the table does not have
// Notes:    The text is checked before the leap-second file is touched.
// Shared:   the body, qtk_td::UTCtoTAI in this file, takes TAI-UTC from any lookup
//           (qtk_td::LeapLookup); kova::LeapSecondTable passes itself.
// Calls:    QTK_TD_UTCtoUTCjd, qtk_td::UTCjdtoTAIjd (with the lookup it is given; the
//           routine: qtk_td::processLeapLookup), QTK_TD_TAIjdtoTAI.
#include "qtk_time.h"

#include "qtk_td_leapsec.h"

int qtk_td::UTCtoTAI(const LeapLookup &leaps, const char *utcText, TaiSeconds *tai) {
  JulianDatePair utcJd;
  const int textStatus = QTK_TD_UTCtoUTCjd(utcText, utcJd);
  int onLeapSecond;
  if (textStatus == TIME_OK) {
    onLeapSecond = 0;
  } else if (textStatus == TIME_IN_LEAP_SECOND) {
    onLeapSecond = 1;
  } else if (textStatus == TIME_BAD_FORMAT || textStatus == TIME_BAD_VALUE) {
    return textStatus;
  } else {
    return TIME_FAILED;
  }

  JulianDatePair taiJd;
  const int status = qtk_td::UTCjdtoTAIjd(leaps, utcJd, onLeapSecond, taiJd);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return TIME_FAILED;
  }
  *tai = QTK_TD_TAIjdtoTAI(taiJd);
  return status;
}

int QTK_TD_UTCtoTAI(const char *utcText, TaiSeconds *tai) {
  return qtk_td::UTCtoTAI(qtk_td::processLeapLookup(), utcText, tai);
}
