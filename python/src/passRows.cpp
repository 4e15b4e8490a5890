// passRows: the passes of a search with the crossing and the local mean solar time to the
// second, as overflights writes them in its csv.
//
// Given:    query   the query searched (its longitude gives the local time)
//           result  the search's answer
//           table   the leap-second table the search converted with
// Returned: *rows        one row per pass, in the result's order
//           *failedOrbit the orbit whose conversion failed (only when the function fails)
//           (function)   TIME_OK, or the failing conversion's status
// Notes:    crossing_utc is the crossing instant rounded to the nearest second: half a second
//           is added and the fraction of the form A text dropped, so that a crossing inside a
//           leap second reads 23:59:60. The local mean solar time is the crossing instant
//           plus 3600 s per 15 degrees of the point's longitude (the longitude times 3600,
//           then divided by 15, in double precision, then added to the instant), rounded the
//           same way; its clock time is the text's hh:mm:ss. These are overflights' own
//           operations in its order, so that the texts are the csv's character for
//           character.
//           Calls: kova::LeapSecondTable::taiToUtc.
#include <cstring>

#include "kova_python.h"

namespace kovapy {
namespace {

constexpr double kRoundToSecond = 0.5;       // s, added before the fraction is dropped
constexpr double kSecondsPerHour = 3600.0;   // s
constexpr double kDegreesPerHour = 15.0;     // degrees of longitude per hour of local time
constexpr std::size_t kDateTimeLength = 19;  // "YYYY-MM-DDThh:mm:ss"
constexpr std::size_t kClockOffset = 11;     // where "hh:mm:ss" begins in form A text
constexpr std::size_t kClockLength = 8;

}  // namespace

int passRows(const kova::Query &query, const kova::Result &result,
             const kova::LeapSecondTable &table, std::vector<PassRow> *rows,
             std::int32_t *failedOrbit) {
  rows->clear();
  rows->reserve(result.passes.size());
  for (const kova::Pass &pass : result.passes) {
    PassRow row{};
    row.pass = pass;
    char formA[64] = {};
    int status = table.taiToUtc(pass.crossingTai + kRoundToSecond, formA);
    if (!conversionOk(status) || std::strlen(formA) < kDateTimeLength) {
      *failedOrbit = pass.orbit;
      return conversionOk(status) ? TIME_FAILED : status;
    }
    std::memcpy(row.crossingUtc, formA, kDateTimeLength);
    row.crossingUtc[kDateTimeLength] = 'Z';

    const double localInstant =
        (static_cast<double>(query.longitude) * kSecondsPerHour) / kDegreesPerHour +
        pass.crossingTai;
    std::memset(formA, 0, sizeof formA);
    status = table.taiToUtc(localInstant + kRoundToSecond, formA);
    if (!conversionOk(status) || std::strlen(formA) < kDateTimeLength) {
      *failedOrbit = pass.orbit;
      return conversionOk(status) ? TIME_FAILED : status;
    }
    std::memcpy(row.lmst, formA + kClockOffset, kClockLength);
    rows->push_back(row);
  }
  return TIME_OK;
}

}  // namespace kovapy
