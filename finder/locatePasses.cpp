// locatePasses: the overflight search of the finder, for a single ground point.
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
// Notes:    The search is the search library's (fillStepTable, loadSearchOrbits,
//           forEachCoveredOrbit and the rules under them), shared with the band search and
//           kova::Search. What is this search's own: its box (the point itself), its words
//           (kPointSearchWords), and the calls that can fail, made here so that their
//           messages name this module, locatePasses, and the line of the call.
// Calls:    fillStepTable (BNDspatialBound, reportBoundsStatus), loadSearchOrbits,
//           getLonMaxLatA, forEachCoveredOrbit, convertSearchInstant (the run's table),
//           allocateOverflightRecord, fillOverflightRecord.
#include "bnd_swath.h"
#include "finder.h"

namespace {

const char *const kModule = "locatePasses";
const char *const kParamFile = "spa_model_params.dat";

}  // namespace

OverflightRecord *locatePasses(float *radius, int *firstOrbit, int *lastOrbit, float latitude,
                               float longitude) {
  StepTable table;
  fillStepTable(radius, &table, [&](float width, StepBounds *b) {
    const int callLine = __LINE__ + 1;  // the line of the call below, for the messages
    const int status =
        BNDspatialBound(kParamFile, &b->ascLower, &b->ascUpper, &b->descLower, &b->descUpper,
                        &b->ascWrap, &b->descWrap, width, latitude, latitude, longitude, longitude);
    reportBoundsStatus(kModule, callLine, status, width, latitude, latitude, longitude, longitude);
    return true;
  });

  SearchOrbits orbits;
  loadSearchOrbits(firstOrbit, lastOrbit, &orbits);
  getLonMaxLatA(orbits.first, orbits.last, orbits.longitudes.data(), orbits.times.data());

  OverflightRecord *head = nullptr;
  OverflightRecord **tail = &head;
  forEachCoveredOrbit(table, orbits, latitude, longitude, kPointSearchWords,
                      [&](int orbit, float lonMaxLat, double, const PassDraft &pass) {
                        // Form A text is 27 characters for a four-digit year; the room is generous so that an
                        // instant of a five-digit year cannot overrun it.
                        char utc[64] = {};
                        convertSearchInstant(kModule, __LINE__, pass.utInstant, utc);
                        char local[64] = {};
                        convertSearchInstant(kModule, __LINE__, pass.localInstant, local);

                        OverflightRecord *record =
                            allocateOverflightRecord(kModule, __LINE__, orbit);
                        fillOverflightRecord(record, orbit, lonMaxLat, pass, utc, local);
                        *tail = record;
                        tail = &record->next;
                        return true;
                      });
  return head;
}
