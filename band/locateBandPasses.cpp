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
//           Kept here are the calls that can fail, each with its message naming this module,
//           locateBandPasses, and the line of the call in this source.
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

const char *const kModule = "locateBandPasses";
const char *const kParamFile = "spa_model_params.dat";

// The band search's words: segment words padded to ten characters, and "--" for the
// direction of a band within 20 km of the track.
const PassWords kWords = {"ascend    ", "descend   ", "--"};

// The band searched, degrees, single precision.
constexpr float kBandMinLat = 24.0f;
constexpr float kBandMaxLat = 37.0f;
constexpr float kBandHalfWidth = 5.0f;

[[noreturn]] void boundsError(int line, int status, float width, float minLat, float maxLat,
                              float minLon, float maxLon) {
  std::printf("\n\nERROR in file %s, line %d, returned from call", kModule, line);
  switch (status) {
    case BND_NEGATIVE_WIDTH:
      std::printf("\nto BNDspatialBound. Negative swath width input.");
      std::printf("\nSwath width = %f\n\n", static_cast<double>(width));
      break;
    case BND_LAT_MIN_ABOVE_MAX:
      std::printf("\nto BNDspatialBound. Min > Max Latitude.");
      std::printf("\nMin lat = %f,  Max lat = %f\n\n", static_cast<double>(minLat),
                  static_cast<double>(maxLat));
      break;
    case BND_LON_MIN_ABOVE_MAX:
      std::printf("\nto BNDspatialBound. Min > Max Longitude.");
      std::printf("\nMin lon = %f,  Max lon = %f\n\n", static_cast<double>(minLon),
                  static_cast<double>(maxLon));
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
    if (status == BND_DEFAULT_PARAMS) {
      std::printf("\n\nWARNING in file %s, line %d, returned from call", kModule, callLine);
      std::printf("\nto BNDspatialBound. Using default model parameters.\n\n");  // a line
    } else if (status != BND_OK) {
      boundsError(callLine, status, width, kBandMinLat, kBandMaxLat, minLon, maxLon);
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
