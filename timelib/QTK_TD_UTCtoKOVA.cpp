// QTK_TD_UTCtoKOVA: UTC text to the KOVA spacecraft clock words.
//
// Given:    utcText    CCSDS ASCII time code text, form A or form B, read only
// Returned: clock      word 0 whole TAI seconds since the TaiSeconds epoch, word 1 the
//                      fraction in units of 2^-32 s; written only under TIME_OK and
//                      TIME_PREDICTED_LEAPS
//           (function) TIME_OK                  the clock is written
//                      TIME_PREDICTED_LEAPS     written, with a leap-second entry that is
//                                               only predicted, so the value may change
//                      TIME_OUT_OF_CLOCK_RANGE  the instant lies before the epoch or after
//                                               2129-02-07
//                      TIME_BAD_FORMAT, TIME_BAD_VALUE   the text is refused
//                      TIME_FAILED              the leap-second table could not be used, or
//                                               a second 60 where the table has no leap
// Notes:    The text goes to TAI seconds through QTK_TD_UTCtoTAI (leap seconds included),
//           then to the clock as in QTK_TD_TAItoKOVA, which rounds the fraction to the
//           nearest 2^-32 s and carries a fraction that rounds up to a whole second.
// Calls:    QTK_TD_UTCtoTAI, QTK_TD_TAItoKOVA.
#include "qtk_time.h"

extern "C" int QTK_TD_UTCtoKOVA(const char *utcText, SpacecraftClock clock) {
  TaiSeconds tai = 0.0;
  const int status = QTK_TD_UTCtoTAI(utcText, &tai);
  if (status == TIME_FAILED || status == TIME_BAD_FORMAT || status == TIME_BAD_VALUE) {
    return status;
  }
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return TIME_FAILED;  // nothing else is expected from the text conversion
  }
  if (QTK_TD_TAItoKOVA(tai, clock) != TIME_OK) {
    return TIME_OUT_OF_CLOCK_RANGE;
  }
  return status;  // a clock from a predicted entry says so
}
