// isoUtcFromTai: a TAI instant as ISO 8601 UTC text to the second.
//
// Given:    table  the leap-second table (the Search's)
//           tai    TaiSeconds (continuous TAI seconds since 1993-01-01T00:00:00 UTC)
// Returned: *text  "YYYY-MM-DDThh:mm:ssZ", the instant rounded to the nearest second
//                  (written on success only); within a leap second the seconds read 60
//           (function) the status of the table's taiToUtc: TIME_OK or TIME_PREDICTED_LEAPS on
//                  success, anything else when the leap-second table cannot be used
// Notes:    Half a second is added before the conversion and the fraction of the form A
//           text is dropped, which rounds to the nearest second (a half second rounds up),
//           as the search rounds its UT text to the minute by adding 30 s. The conversion
//           goes through the search's own table, so leap seconds are counted as the
//           search counts them.
// Calls:    kova::LeapSecondTable::taiToUtc.
#include "plan.h"

namespace kova {

namespace {
constexpr double kRoundToSecond = 0.5;       // s
constexpr std::size_t kDateTimeLength = 19;  // YYYY-MM-DDThh:mm:ss
}  // namespace

int isoUtcFromTai(const kova::LeapSecondTable &table, double tai, std::string *text) {
  char formA[64] = {};  // 27 characters for a four-digit year, room for more
  const int status = table.taiToUtc(tai + kRoundToSecond, formA);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    return status;
  }
  *text = std::string(formA, kDateTimeLength) + "Z";
  return status;
}

}  // namespace kova
