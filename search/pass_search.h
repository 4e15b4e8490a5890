// pass_search.h: the search library's rules, shared by the point search
// (finder/locatePasses.cpp), the band search (band/locateBandPasses.cpp) and kova::Search,
// one routine per source file. Nothing here prints, exits or changes directory: the
// routines return values and message texts. Each program's search makes its own calls that
// can fail (the swath bounds, the time conversion, the record allocation) and passes its
// module name and the line of the call to the routines that word their messages, so that
// every message names the search's own source.
#ifndef KOVA_PASS_SEARCH_H
#define KOVA_PASS_SEARCH_H

#include <functional>
#include <string>
#include <vector>

#include "mission.h"
#include "qtk_time.h"

namespace kova {
class StopToken;  // kova_search.h
}

// 40 steps of 20 km of swath half-width: a search reaches 800 km at most.
constexpr int kMaxSearchSteps = kova::mission::kMaxSteps;

// The six limits on an orbit's maximum-latitude longitude L that BNDspatialBound gives for
// one swath width and one box, degrees, single precision, as it writes them.
struct StepBounds {
  float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap;
};

// One row of the step table: the limits of step k widened by 0.0001 degree, and the
// step's range, 20 * k km.
struct StepRow {
  float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap, range;
};

// The step table of one search: rows 1 .. n, row k for step k (swath 40 * k km wide); row
// 0 is unused.
struct StepTable {
  int n;
  StepRow rows[kMaxSearchSteps + 1];
};

// The orbits of one search: first .. last after the clamps, and for entry j (orbit
// first + j) the maximum-latitude longitude (degrees, -180 .. 180) and the orbit's time
// (TaiSeconds) from getLonMaxLatA.
struct SearchOrbits {
  int first;
  int last;
  std::vector<float> longitudes;
  std::vector<double> times;
};

// What the refinement found for one orbit: the narrowest step whose swath still covers the
// point (or meets the box), and the upper limits the direction rule compares L with.
struct StepCover {
  int segment;              // hit value at that step: 1 ascending, 2 descending, 3 both
  int rangeKm;              // the step's range in whole kilometres, 20 * k
  float ascUpper;           // U: ascending upper limit of that step, degrees
  float descUpper;          // D: descending upper limit of that step
  float ascUpperNarrower;   // U': ascending upper limit of the last row tested
  float descUpperNarrower;  // D': descending upper limit of the last row tested
};

// The words a search writes into its records (each held with a terminator): the segment
// words, ten characters, and the direction word of a pass within 20 km, two characters.
struct PassWords {
  const char *ascending;
  const char *descending;
  const char *noDirection;
};

// The segment and direction words chosen for one pass.
struct PassLabel {
  const char *segment;
  const char *direction;
};

// All that a search decides about a covered orbit before it converts the pass's instants.
struct PassDraft {
  StepCover cover;
  PassLabel label;
  double crossing;      // TaiSeconds of the crossing of the point's longitude, full precision
  double utInstant;     // TaiSeconds to convert for the UT text (crossing + 30 s)
  double localInstant;  // TaiSeconds to convert for the local mean solar time (+ 30 s)
};

// Radius (km, by address) to the number of 20 km steps, 1 .. 40; writes 20 * n back.
int searchStepCount(float *radius);

// Row k of the step table from the bounds of step k: each limit widened by 0.0001 degree.
void storeStepRow(StepRow *row, const StepBounds &bounds, int k);

// 0 no cover, 1 ascending, 2 descending, 3 both, for L against one row of the table.
int hitValue(const StepRow &row, float lonMaxLat);

// The orbit range searched: 158 .. 100000, an empty range extended by 16 orbits.
void clampOrbitRange(int *firstOrbit, int *lastOrbit);

// Clamps the range (written back) and sizes *orbits for it; the caller fills the longitudes
// and times (getLonMaxLatA in the programs, predictOrbits in the library).
void loadSearchOrbits(int *firstOrbit, int *lastOrbit, SearchOrbits *orbits);

// The narrowest covering step of an orbit, from the widest step down; returns its hit value
// (0 when the widest step does not cover, *cover then untouched).
int narrowestCoveringStep(const StepTable &table, float lonMaxLat, StepCover *cover);

// Segment and direction words of a covered orbit.
PassLabel classifyPass(const StepCover &cover, float lonMaxLat, float latitude,
                       const PassWords &words);

// The point's longitude relative to L, into -180 .. 180 degrees, single precision.
float relativeLongitude(float longitude, float lonMaxLat);

// The crossing instant (TaiSeconds, full precision) and the two instants whose UTC texts
// give a pass's UT and local mean solar time, each 30 s late so that cutting the text at the
// minute rounds to the nearest minute.
void passInstants(float longitude, float lonMaxLat, double orbitTime, double *crossing,
                  double *utInstant, double *localInstant);

// The crossing instant of a point's longitude on an orbit (L, T): T plus 60 times the
// crossing-time polynomial of the longitude relative to L, in double from the single-precision
// minutes (TaiSeconds).
double passCrossing(float longitude, float lonMaxLat, double orbitTime);
// Minutes from an orbit's time to the crossing of a longitude relative to the orbit's
// maximum-latitude longitude: the crossing-time polynomial, without timeVSRLon's
// module-level results, so that any number of threads may evaluate it at once. powers, when
// not null, receives x and its powers 2 .. 9 (timeVSRLon keeps them).
float crossingMinutes(float relativeLongitude, double *powers = nullptr);

// Whether the swath of an orbit covers the point at the widest step and, if so, its
// narrowest covering step, words and instants.
bool examineOrbit(const StepTable &table, float lonMaxLat, double orbitTime, float latitude,
                  float longitude, const PassWords &words, PassDraft *pass);

// The words of the point search ("Ascending ", "Descending", "  ") and of the band search
// ("ascend    ", "descend   ", "--"), which the report prints.
extern const PassWords kPointSearchWords;
extern const PassWords kBandSearchWords;

// The box a search passes to the swath bounds, degrees, single precision, not normalised.
struct SearchBox {
  float minLat, maxLat, minLon, maxLon;
};
// The band search's box: 24 .. 37 degrees of latitude, the point's longitude -5 .. +5.
SearchBox bandBox(float longitude);

// The step table of a search: searchStepCount of the radius (written back), then for every
// step k the swath width 40 * k km, its bounds from stepBounds (the search's own call,
// returning false when the search cannot go on) and the row (storeStepRow). Returns false
// as soon as stepBounds does.
bool fillStepTable(float *radius, StepTable *table,
                   const std::function<bool(float width, StepBounds *bounds)> &stepBounds);

// The one orbit loop of the searches: every orbit of *orbits whose swath covers the point
// (examineOrbit), in ascending order, is handed to onPass with its orbit number, its
// maximum-latitude longitude, its time and the draft; the loop stops when onPass returns
// false. stop (may be null): asked every kStopCheckOrbits orbits; the function value is
// false when the loop ended because it asked to stop, true otherwise.
using PassHandler =
    std::function<bool(int orbit, float lonMaxLat, double orbitTime, const PassDraft &pass)>;
constexpr int kStopCheckOrbits = 256;
bool forEachCoveredOrbit(const StepTable &table, const SearchOrbits &orbits, float latitude,
                         float longitude, const PassWords &words, const PassHandler &onPass,
                         const kova::StopToken *stop = nullptr);

// ---- The swath's reach ------------------------------------------------------------------

// Whether the swath bounds of the given width (km) accept a point at this latitude (the
// search's own bounds calls, with the parameters it read).
struct SwathParams;
bool latitudeWithinSwath(const SwathParams &params, float width, float latitude);

// The largest latitude, to 0.1 degree, up to which the swath of the given width reaches,
// north and south.
double swathReach(const SwathParams &params, float width);

// ---- Message texts (each begins and ends as the programs print it) ----------------------

// printf's formatting into a string, of any length.
std::string formatText(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The message for the status of one swath-bounds call at `line` of `module`: empty for
// BND_OK, the warning for BND_DEFAULT_PARAMS, otherwise the error (*isError set).
std::string boundsStatusText(const char *module, int line, int status, float width,
                             const SearchBox &box, bool *isError);

// The message of a pass's instant that does not convert to UTC text.
std::string conversionFailureText(const char *module, int line, double tai);

// The checks of a run's values as the programs make them (years above 1996, months 1 .. 12,
// days 1 .. 31, latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800, in this order):
// the first failing check's message, or empty.
std::string searchValuesText(const int years[2], const int months[2], const int days[2],
                             float latitude, float longitude, float radius);

// The dates of a checked run turned into the orbit range: the start date at 00:00:00 and
// the stop date at 01:00:00 UTC converted with utcToTai (a start after the stop refused),
// then findOrbNums with its mission-start notices.
struct DatePlan {
  bool ok;          // false: *error holds the message that ends the run
  int orbitStatus;  // findOrbNums' status; -1 when it was not called
  int firstOrbit, lastOrbit;
  std::string notice;  // the mission-start notice (orbitStatus 1 or 2), else empty
  std::string error;
};
using UtcToTai = std::function<int(const char *utcText, TaiSeconds *tai)>;
DatePlan planSearchDates(const int years[2], const int months[2], const int days[2],
                         const UtcToTai &utcToTai);

// ---- The report -----------------------------------------------------------------------

// One line of the report: the words and texts exactly as printed.
struct ReportLine {
  int orbit;
  int rangeKm;
  const char *segment;    // the search's segment word, ten characters
  const char *direction;  // "NE", "NW", "SE", "SW", or the search's word within 20 km
  const char *utText;     // "YYYY-MM-DD hh:mm"
  const char *lmstText;   // "hh:mm"
};
// What the closing lines of the point search's report repeat.
struct ReportRun {
  float radius;  // the radius searched
  float latitude;
  float longitude;
  int years[2];
  int months[2];  // 1-based
  int days[2];
};
// The point search's report (heading, the lines, the closing lines) or, for the band, the
// lines and one newline: the one routine that words the report.
std::string reportText(bool band, const std::vector<ReportLine> &lines, const ReportRun &run);

// Orbit numbers of a date range (months 0-based): see findOrbNums.cpp.
int findOrbNums(const int years[2], const int months[2], const int days[2], int *firstOrbit,
                int *lastOrbit);

#endif  // KOVA_PASS_SEARCH_H
