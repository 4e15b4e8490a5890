// bandsearch::locatePasses: the band program's overflight search over the latitude band 24 .. 37
// degrees within 5 degrees of longitude either side of the given point.
//
// Given:    radius      search radius, km (0 .. 800), by address
//           firstOrbit, lastOrbit   orbit range from findOrbNums, by address
//           latitude, longitude     the ground point, degrees (single precision, the
//                                   longitude not normalised, -360 .. 360)
// Returned: the head of a list of OverflightRecords in ascending orbit order, or nullptr
//           when no orbit's swath meets the band; *radius = the radius used, 20 * n km
//           for n steps; *firstOrbit, *lastOrbit = the range searched, after the clamps.
// Statuses: none returned. A bounds error, a failed time conversion or a record that
//           cannot be allocated is reported on standard output and ends the process with
//           exit status 1; the default-parameters status of the bounds is a warning.
// Notes:    The search is that of the point finder (pointsearch::locatePasses, whose rules
//           it shares: storeStepRow, loadSearchOrbits, examineOrbit, fillOverflightRecord) with
//           another box and other words. Every bounds call gets the box 24 .. 37 degrees of
//           latitude, whatever latitude was given, and the given longitude - 5 .. + 5
//           degrees, each limit computed once in single precision and not normalised; the
//           latitude given still fixes the direction beyond 35 degrees, and the given
//           longitude still gives the relative longitude and the local mean solar time. The
//           segment words are "ascend" and "descend" padded to ten characters, and a range
//           of 20 km shows "--".
//           The calls that can fail are made here, so that their messages name this
//           module, locateBandPasses, and the line of the call in this source.
//           Calls: searchStepCount, BNDspatialBound, reportBoundsStatus, storeStepRow,
//           loadSearchOrbits (which calls getLonMaxLatA), examineOrbit (which calls
//           timeVSRLon), convertSearchInstant (QTK_TD_TAItoUTC), allocateOverflightRecord,
//           fillOverflightRecord.
#include "bnd_swath.h"
#include "finder.h"
#include "pass_search.h"

namespace {

const char *const kModule = "locateBandPasses";
const char *const kParamFile = "spa_model_params.dat";

// The band search's words: segment words padded to ten characters, and "--" for the
// direction of a band within 20 km of the track.
const PassWords kWords = {"ascend    ", "descend   ", "--"};

// The band searched, degrees, single precision.
constexpr float kBandMinLat = 24.0f;
constexpr float kBandMaxLat = 37.0f;
constexpr float kBandHalfWidth = 5.0f;

}  // namespace

OverflightRecord *bandsearch::locatePasses(float *radius, int *firstOrbit, int *lastOrbit,
                                           float latitude, float longitude) {
  StepTable table;
  table.n = searchStepCount(radius);
  const float minLon = longitude - kBandHalfWidth;  // single precision, not normalised
  const float maxLon = longitude + kBandHalfWidth;
  for (int k = 1; k <= table.n; ++k) {
    const float width = static_cast<float>(40.0 * k);
    StepBounds b;
    const int callLine = __LINE__ + 1;  // the line of the call below, for the messages
    const int status = BNDspatialBound(kParamFile, &b.ascLower, &b.ascUpper, &b.descLower, &b.descUpper, &b.ascWrap, &b.descWrap, width, kBandMinLat, kBandMaxLat, minLon, maxLon);
    reportBoundsStatus(kModule, callLine, status, width, kBandMinLat, kBandMaxLat, minLon,
                       maxLon);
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
