// isoUtcFromTai: a TAI instant as ISO 8601 UTC text to the second.
//
// Given:    tai    TaiSeconds (continuous TAI seconds since 1993-01-01T00:00:00 UTC)
// Returned: *text  "YYYY-MM-DDThh:mm:ssZ", the instant rounded to the nearest second
//                  (written on success only); within a leap second the seconds read 60
//           (function) the status of QTK_TD_TAItoUTC: TIME_OK or TIME_PREDICTED_LEAPS on
//                  success, anything else when the leap-second table cannot be used
// Notes:    Half a second is added before the conversion and the fraction of the form A
//           text is dropped, which rounds to the nearest second (a half second rounds up),
//           as the search rounds its UT text to the minute by adding 30 s. The conversion
//           goes through the time library, so leap seconds are counted from the same
//           table as the search's.
//           Calls: QTK_TD_TAItoUTC.
#include "planner.h"

#include "qtk_time.h"

namespace {
constexpr double kRoundToSecond = 0.5;  // s
constexpr std::size_t kDateTimeLength = 19;  // YYYY-MM-DDThh:mm:ss
}  // namespace

int isoUtcFromTai(double tai, std::string *text) {
  char formA[64] = {};  // 27 characters for a four-digit year, room for more
  const int status = QTK_TD_TAItoUTC(tai + kRoundToSecond, formA);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return status;
  }
  *text = std::string(formA, kDateTimeLength) + "Z";
  return status;
}
