// pass_records.h: a planned pass made by hand, for the tests of what is computed or written
// from passes (the revisit figures, the formats) without running a search.
#ifndef KOVA_TESTS_SUPPORT_PASS_RECORDS_H
#define KOVA_TESTS_SUPPORT_PASS_RECORDS_H

#include "plan_result.h"

namespace kovatest {

// A pass of that orbit and segment crossing at `tai` (TAI seconds), with the given UTC and
// local mean solar time texts; range 100 km, direction NE, lon_max_lat 10, the orbit's
// time T 600 s before the crossing.
inline kova::PassRecord makePass(int orbit, kova::Segment segment, double tai, const char *utc,
                                 const char *lmst) {
  kova::PassRecord p{};
  p.pass.orbit = orbit;
  p.pass.rangeKm = 100;
  p.pass.segment = segment;
  p.pass.direction = kova::Direction::kNE;
  p.pass.lonMaxLat = 10.0f;
  p.pass.orbitTime = tai - 600.0;
  p.pass.crossingTai = tai;
  p.ascending = segment == kova::Segment::kAscending;
  p.direction = "NE";
  p.crossingUtc = utc;
  p.lmst = lmst;
  return p;
}

}  // namespace kovatest

#endif  // KOVA_TESTS_SUPPORT_PASS_RECORDS_H
