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
//           These rules are shared with the band search. Kept here are the calls that can
//           fail, each with its message naming this module, locatePasses, and the line of
//           the call in this source.
//           Calls: searchStepCount, BNDspatialBound, storeStepRow, loadSearchOrbits (which
//           calls getLonMaxLatA), examineOrbit (which calls timeVSRLon), QTK_TD_TAItoUTC,
//           fillOverflightRecord.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bnd_swath.h"
#include "finder.h"
#include "pass_search.h"
#include "qtk_time.h"

namespace {

const char *const kModule = "locatePasses";
const char *const kParamFile = "spa_model_params.dat";

// The point search's words: segment words of ten characters, and two blanks for the
// direction of a point within 20 km of the track.
const PassWords kWords = {"Ascending ", "Descending", "  "};

[[noreturn]] void boundsError(int line, int status, float width, float lat, float lon) {
  std::printf("\n\nERROR in file %s, line %d, returned from call", kModule, line);
  switch (status) {
    case BND_NEGATIVE_WIDTH:
      std::printf("\nto BNDspatialBound. Negative swath width input.");
      std::printf("\nSwath width = %f\n\n", static_cast<double>(width));
      break;
    case BND_LAT_MIN_ABOVE_MAX:
      std::printf("\nto BNDspatialBound. Min > Max Latitude.");
      std::printf("\nMin lat = %f,  Max lat = %f\n\n", static_cast<double>(lat),
                  static_cast<double>(lat));
      break;
    case BND_LON_MIN_ABOVE_MAX:
      std::printf("\nto BNDspatialBound. Min > Max Longitude.");
      std::printf("\nMin lon = %f,  Max lon = %f\n\n", static_cast<double>(lon),
                  static_cast<double>(lon));
      break;
    case BND_BOX_OUTSIDE_SWATH:
      std::printf("\nto BNDspatialBound. Box N or S of swath boundaries.\n\n");  // a line
      break;
    default:
      std::printf("\nto BNDspatialBound. Unknown error code = %d\n\n", status);
      break;
  }
  std::exit(1);
}

// Converts a TaiSeconds instant to form A text, or reports the failure and ends the run.
void toUtcText(TaiSeconds tai, char *text, int line) {
  const int status = QTK_TD_TAItoUTC(tai, text);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    std::printf("\n\nERROR in file %s, line %d, when converting TAI", kModule, line);
    std::printf("\ntime to UTCA format - TAI = %f\n\n", tai);
    std::exit(1);
  }
}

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
    if (status == BND_DEFAULT_PARAMS) {
      std::printf("\n\nWARNING in file %s, line %d, returned from call", kModule, callLine);
      std::printf("\nto BNDspatialBound. Using default model parameters.\n\n");  // a line
    } else if (status != BND_OK) {
      boundsError(callLine, status, width, latitude, longitude);
    }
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
    toUtcText(pass.utInstant, utc, __LINE__);
    char local[64] = {};
    toUtcText(pass.localInstant, local, __LINE__);

    const int allocLine = __LINE__ + 1;  // the line of the allocation below
    OverflightRecord *record = new (std::nothrow) OverflightRecord;
    if (record == nullptr) {
      std::printf("\n\nERROR in file %s, line %d, when allocating memory", kModule, allocLine);
      std::printf("\nfor the overflight record of orbit %d - out of memory\n\n", i);
      std::exit(1);
    }
    fillOverflightRecord(record, i, orbits.longitudes[j], pass, utc, local);
    *tail = record;
    tail = &record->next;
  }
  return head;
}
