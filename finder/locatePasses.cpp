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
//           which a swath 40 * k km wide covers the point, on the ascending and on the
//           descending segment; each stored limit is widened by 0.0001 degree, so that an
//           L on a limit itself counts as covering. An orbit covered at the widest step is
//           then narrowed down to the narrowest step that still covers it: that step is its
//           range to the ground track, to 20 km.
//           The direction from the point to the track follows from where L lies in the
//           margin between the upper limit of the narrowest covering step (U) and that of
//           the next narrower step (U'): in the upper margin the point lies between the two
//           swaths' northern edges (ascending, track to the south-east) or southern edges
//           (descending, track to the north-east); otherwise it lies in a lower margin. When
//           U < U' the upper limits wrapped across +-180, and the upper margin is the union
//           of the two ends. U = U' means the narrower swath's upper limit did not move (its
//           edge no longer reaches the point's latitude): the margin is then empty and the
//           point lies in the lower margin; only an L on the limit itself reads as upper.
//           Beyond 35 degrees of latitude the track always lies toward the equator.
//           The crossing instant is the orbit's time plus the crossing-time polynomial's
//           minutes for the point's longitude relative to L; 30 s is added before each
//           conversion so that cutting the text at the minute rounds to the nearest minute.
//           Local mean solar time shifts that instant by 240 s per degree of longitude.
//           Calls: BNDspatialBound, getLonMaxLatA, timeVSRLon, QTK_TD_TAItoUTC.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bnd_swath.h"
#include "finder.h"
#include "qtk_time.h"

namespace {

const char *const kModule = "locatePasses";
const char *const kParamFile = "spa_model_params.dat";

const char *const kNorthEast = "NE";
const char *const kNorthWest = "NW";
const char *const kSouthEast = "SE";
const char *const kSouthWest = "SW";
const char *const kNoDirection = "  ";  // a point within 20 km of the track
const char *const kAscending = "Ascending ";
const char *const kDescending = "Descending";

constexpr int kMaxSteps = 40;                // 40 steps of 20 km: 800 km
constexpr double kLimitWidening = 0.0001;    // degrees added around every stored limit
constexpr int kEmptyRangeExtension = 16;     // orbits searched when first > last
constexpr float kFixedDirectionLat = 35.0f;  // degrees; beyond it the track lies equatorward
constexpr double kRoundToMinute = 30.0;      // s, added before cutting the text at the minute

// One row of the step table: the widened limits of step k, degrees, and its range, km.
struct StepRow {
  float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap, range;
};

// 0 no cover, 1 ascending, 2 descending, 3 both: strict single-precision comparisons.
int hitValue(const StepRow &row, float lon) {
  int hit = 0;
  if ((lon > row.ascLower && lon < row.ascUpper) || lon > row.ascWrap) {
    hit += 1;
  }
  if ((lon > row.descLower && lon < row.descUpper) || lon > row.descWrap) {
    hit += 2;
  }
  return hit;
}

// True when L lies in the upper margin between the upper limits `upper` (narrowest covering
// step) and `narrower` (the next narrower step). Only a negative difference is a wrap
// across +-180; equal limits leave no margin but the limit itself.
bool inUpperMargin(float lon, float upper, float narrower) {
  const float d = upper - narrower;
  if (d < 0.0f) {
    return lon <= upper || lon >= narrower;
  }
  return narrower <= lon && lon <= upper;
}

float widened(float limit, double by) { return static_cast<float>(static_cast<double>(limit) + by); }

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
  // Radius to steps: the nearest multiple of 20 km, a half step rounding up, 1 .. 40 steps.
  // (A quotient below 1, or a NaN, is one step; one at or above 41 is 40.)
  const double quotient = (static_cast<double>(*radius) + 10.0) / 20.0;
  int n = 1;
  if (quotient >= 1.0) {
    n = quotient >= static_cast<double>(kMaxSteps + 1) ? kMaxSteps : static_cast<int>(quotient);
  }
  *radius = static_cast<float>(20.0 * n);

  StepRow steps[kMaxSteps + 1];  // row k for step k; row 0 unused
  for (int k = 1; k <= n; ++k) {
    const float width = static_cast<float>(40.0 * k);
    const float range = static_cast<float>(20.0 * k);
    float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap;
    const int callLine = __LINE__ + 1;  // the line of the call below, for the messages
    const int status = BNDspatialBound(kParamFile, &ascLower, &ascUpper, &descLower, &descUpper, &ascWrap, &descWrap, width, latitude, latitude, longitude, longitude);
    if (status == BND_DEFAULT_PARAMS) {
      std::printf("\n\nWARNING in file %s, line %d, returned from call", kModule, callLine);
      std::printf("\nto BNDspatialBound. Using default model parameters.\n\n");  // a line
    } else if (status != BND_OK) {
      boundsError(callLine, status, width, latitude, longitude);
    }
    steps[k].ascLower = widened(ascLower, -kLimitWidening);
    steps[k].ascUpper = widened(ascUpper, kLimitWidening);
    steps[k].descLower = widened(descLower, -kLimitWidening);
    steps[k].descUpper = widened(descUpper, kLimitWidening);
    steps[k].ascWrap = widened(ascWrap, -kLimitWidening);  // 999 becomes 998.9999: no match
    steps[k].descWrap = widened(descWrap, -kLimitWidening);
    steps[k].range = range;
  }

  if (*firstOrbit < kMissionStartOrbit) {
    *firstOrbit = kMissionStartOrbit;
  }
  if (*firstOrbit > kLastSearchedOrbit) {
    *firstOrbit = kLastSearchedOrbit;
  }
  if (*lastOrbit > kLastSearchedOrbit) {
    *lastOrbit = kLastSearchedOrbit;
  }
  if (*firstOrbit > *lastOrbit) {
    *lastOrbit = *firstOrbit + kEmptyRangeExtension;
  }
  const int first = *firstOrbit;
  const int last = *lastOrbit;

  const std::size_t count = static_cast<std::size_t>(last - first) + 1;
  std::vector<float> longitudes(count);
  std::vector<double> times(count);
  getLonMaxLatA(first, last, longitudes.data(), times.data());

  OverflightRecord *head = nullptr;
  OverflightRecord *tail = nullptr;
  for (int i = first; i <= last; ++i) {
    const float lon = longitudes[static_cast<std::size_t>(i - first)];
    const double orbitTime = times[static_cast<std::size_t>(i - first)];

    int k = n;
    int segment = hitValue(steps[k], lon);
    if (segment == 0) {
      continue;
    }
    float range = steps[k].range;
    float ascUpper = steps[k].ascUpper;
    float descUpper = steps[k].descUpper;
    float ascUpperNarrower = ascUpper;  // U' and D': upper limits of the last row tested
    float descUpperNarrower = descUpper;
    while (k > 1) {
      --k;
      const int hit = hitValue(steps[k], lon);
      ascUpperNarrower = steps[k].ascUpper;
      descUpperNarrower = steps[k].descUpper;
      if (hit == 0) {
        break;
      }
      segment = hit;
      range = steps[k].range;
      ascUpper = steps[k].ascUpper;
      descUpper = steps[k].descUpper;
    }
    const int rangeKm = static_cast<int>(range);

    const char *segmentWord;
    const char *direction;
    if (segment == 1) {
      segmentWord = kAscending;
      direction = inUpperMargin(lon, ascUpper, ascUpperNarrower) ? kSouthEast : kNorthWest;
      if (latitude > kFixedDirectionLat) {
        direction = kSouthEast;
      }
      if (latitude < -kFixedDirectionLat) {
        direction = kNorthWest;
      }
    } else {
      segmentWord = kDescending;
      direction = inUpperMargin(lon, descUpper, descUpperNarrower) ? kNorthEast : kSouthWest;
      if (latitude > kFixedDirectionLat) {
        direction = kSouthWest;
      }
      if (latitude < -kFixedDirectionLat) {
        direction = kNorthEast;
      }
    }
    if (rangeKm == 20) {
      direction = kNoDirection;
    }

    // Point's longitude relative to L, into -180 .. 180, in single precision.
    float relative = longitude - lon;
    if (relative < -180.0f) {
      relative = relative + 360.0f;
    }
    if (relative > 180.0f) {
      relative = relative - 360.0f;
    }
    const float minutes = timeVSRLon(relative);
    const double crossing = static_cast<double>(minutes) * 60.0 + orbitTime;

    // Form A text is 27 characters for a four-digit year; the room is generous so that an
    // instant of a five-digit year cannot overrun it.
    char utc[64] = {};
    toUtcText(crossing + kRoundToMinute, utc, __LINE__);
    const double localInstant = (static_cast<double>(longitude) * 3600.0) / 15.0 + crossing;
    char local[64] = {};
    toUtcText(localInstant + kRoundToMinute, local, __LINE__);

    const int allocLine = __LINE__ + 1;  // the line of the allocation below
    OverflightRecord *record = new (std::nothrow) OverflightRecord;
    if (record == nullptr) {
      std::printf("\n\nERROR in file %s, line %d, when allocating memory", kModule, allocLine);
      std::printf("\nfor the overflight record of orbit %d - out of memory\n\n", i);
      std::exit(1);
    }
    record->orbit = i;
    record->rangeKm = rangeKm;
    record->lonMaxLat = lon;
    std::memcpy(record->direction, direction, 3);
    std::memcpy(record->segment, segmentWord, 11);
    std::memcpy(record->utText, utc, 16);
    record->utText[10] = ' ';
    record->utText[16] = '\0';
    std::memcpy(record->lmstText, local + 11, 5);
    record->lmstText[5] = '\0';
    record->next = nullptr;
    if (tail == nullptr) {
      head = record;
    } else {
      tail->next = record;
    }
    tail = record;
  }
  return head;
}
