// QTK_TD_KOVAtoUTC: KOVA spacecraft clock words to UTC text (form A).
//
// Given:    clock      word 0 whole TAI seconds since the TaiSeconds epoch, word 1 the
//                      fraction in units of 2^-32 s, host byte order
// Returned: utcText    area of at least 28 bytes: YYYY-MM-DDThh:mm:ss.ffffffZ, rounded to
//                      the microsecond, second 60 inside a leap second
//           (function) the status of QTK_TD_TAItoUTC, unchanged: TIME_OK,
//                      TIME_PREDICTED_LEAPS, or TIME_FAILED (the area then holds nothing
//                      usable)
// Notes:    Every clock value converts; there is no range test on the way out.
// Calls:    QTK_TD_SCtoTAI, QTK_TD_TAItoUTC.
#include "qtk_time.h"

extern "C" int QTK_TD_KOVAtoUTC(const SpacecraftClock clock, char *utcText) {
  TaiSeconds tai = 0.0;
  QTK_TD_SCtoTAI(clock, &tai);  // cannot fail
  return QTK_TD_TAItoUTC(tai, utcText);
}
