// pointsearch::locatePasses: the overflight search of the finder, for a single ground point.
//
// Given:    radius      search radius, km (0 .. 800), by address
//           firstOrbit, lastOrbit   orbit range from findOrbNums, by address
//           latitude, longitude     the ground point, degrees (single precision, the
//                                   longitude not normalised, -360 .. 360)
// Returned: the head of a list of OverflightRecords in ascending orbit order, or nullptr
//           when no orbit's swath covers the point; *radius = the radius used, 20 * n km
//           for n steps; *firstOrbit, *lastOrbit = the range searched, after the clamps.
// Statuses: none returned. A bounds error, a failed time conversion or a record that
//           cannot be allocated is reported on standard output and ends the process with
//           exit status 1; the default-parameters status of the bounds is a warning.
// Notes:    The radius is searched in 20 km steps of swath half-width. For every step the
//           swath bounds give the interval of an orbit's maximum-latitude longitude L for
//           which a swath 40 * k km wide covers the point (a box of one point), on the
//           ascending and on the descending segment; the step table keeps them widened
//           (storeStepRow). The orbit range is clamped and loaded (loadSearchOrbits). An
//           orbit covered at the widest step is narrowed down to the narrowest step that
//           still covers it, its range to the ground track to 20 km; the segment and the
//           direction from the point to the track follow from where L lies between that
//           step's limits and the next narrower step's; the crossing instant comes from the
//           crossing-time polynomial for the point's longitude relative to L, and the local
//           mean solar time shifts it by 240 s per degree (examineOrbit).
//           These rules are shared with the band search. The calls that can fail are made
//           here, so that their messages name this module, locatePasses, and the line of
//           the call in this source.
//           Calls: searchStepCount, BNDspatialBound, reportBoundsStatus, storeStepRow,
//           loadSearchOrbits (which calls getLonMaxLatA), examineOrbit (which calls
//           timeVSRLon), convertSearchInstant (QTK_TD_TAItoUTC), allocateOverflightRecord,
//           fillOverflightRecord.
#include "bnd_swath.h"
#include "finder.h"
#include "pass_search.h"

namespace {

const char *const kModule = "locatePasses";
const char *const kParamFile = "spa_model_params.dat";

// The point search's words: segment words of ten characters, and two blanks for the
// direction of a point within 20 km of the track.
const PassWords kWords = {"Ascending ", "Descending", "  "};

}  // namespace

OverflightRecord *pointsearch::locatePasses(float *radius, int *firstOrbit, int *lastOrbit,
                                            float latitude, float longitude) {
  StepTable table;
  table.n = searchStepCount(radius);
  for (int k = 1; k <= table.n; ++k) {
    const float width = static_cast<float>(40.0 * k);
    StepBounds b;
    const int callLine = __LINE__ + 1;  // the line of the call below, for the messages
    const int status = BNDspatialBound(kParamFile, &b.ascLower, &b.ascUpper, &b.descLower, &b.descUpper, &b.ascWrap, &b.descWrap, width, latitude, latitude, longitude, longitude);
    reportBoundsStatus(kModule, callLine, status, width, latitude, latitude, longitude, longitude);
    storeStepRow(&table.rows[k], b, k);
  }

  SearchOrbits orbits;
  loadSearchOrbits(firstOrbit, lastOrbit, &orbits);

  OverflightRecord *head = nullptr;
  OverflightRecord **tail = &head;
  for (int i = orbits.first; i <= orbits.last; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - orbits.first);
    PassDraft pass;
    if (!examineOrbit(table, orbits.longitudes[j], orbits.times[j], latitude, longitude, kWords,
                      &pass)) {
      continue;
    }
    // Form A text is 27 characters for a four-digit year; the room is generous so that an
    // instant of a five-digit year cannot overrun it.
    char utc[64] = {};
    convertSearchInstant(kModule, __LINE__, pass.utInstant, utc);
    char local[64] = {};
    convertSearchInstant(kModule, __LINE__, pass.localInstant, local);

    OverflightRecord *record = allocateOverflightRecord(kModule, __LINE__, i);
    fillOverflightRecord(record, i, orbits.longitudes[j], pass, utc, local);
    *tail = record;
    tail = &record->next;
  }
  return head;
}
