// kova::passRecord: one pass of the search with its crossing and local time as texts to the
// second.
//
// Given:    leaps      the leap-second table the search converts with
//           longitude  the point's longitude as searched, degrees (single precision)
//           pass       the search's pass
// Returned: *out       the pass, its segment and direction words, its crossing
//                      "YYYY-MM-DDThh:mm:ssZ" and its local mean solar time "hh:mm:ss", each
//                      rounded to the nearest second (written on success only)
//           (function) true; false when the table cannot convert the instants
// Notes:    The same record for every kind of run (runPlan): the local
//           instant is the search's own shift of the crossing (kova::localMeanSolarTai), and
//           both are rounded to the second by isoUtcFromTai (23:59:60 inside a leap second).
// Calls:    kova::localMeanSolarTai, isoUtcFromTai, kova::directionName.
#include "plan.h"

namespace kova {

namespace {
bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }
}  // namespace

bool passRecord(const kova::LeapSecondTable &leaps, float longitude, const kova::Pass &pass,
                PassRecord *out) {
  PassRecord record;
  std::string local;
  if (!converted(isoUtcFromTai(leaps, pass.crossingTai, &record.crossingUtc)) ||
      !converted(
          isoUtcFromTai(leaps, kova::localMeanSolarTai(longitude, pass.crossingTai), &local))) {
    return false;
  }
  record.pass = pass;
  record.ascending = pass.segment == kova::Segment::kAscending;
  record.direction = kova::directionName(pass.direction);
  record.lmst = local.substr(11, 8);
  *out = std::move(record);
  return true;
}

}  // namespace kova
