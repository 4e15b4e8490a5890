// pass_search.h: the rules shared by the point search (finder/locatePasses.cpp) and the band
// search (band/locateBandPasses.cpp), one routine per source file. Each search makes its own
// calls that can fail (the swath bounds, the time conversion, the record allocation) and
// passes its module name and the line of the call to the routines that report them, so that
// every message names the search's own source.
#ifndef KOVA_PASS_SEARCH_H
#define KOVA_PASS_SEARCH_H

#include <vector>

#include "finder.h"

// 40 steps of 20 km of swath half-width: a search reaches 800 km at most.
constexpr int kMaxSearchSteps = 40;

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

// Clamps the range (written back) and loads every orbit of it with getLonMaxLatA.
void loadSearchOrbits(int *firstOrbit, int *lastOrbit, SearchOrbits *orbits);

// The narrowest covering step of an orbit, from the widest step down; returns its hit value
// (0 when the widest step does not cover, *cover then untouched).
int narrowestCoveringStep(const StepTable &table, float lonMaxLat, StepCover *cover);

// Segment and direction words of a covered orbit.
PassLabel classifyPass(const StepCover &cover, float lonMaxLat, float latitude,
                       const PassWords &words);

// The point's longitude relative to L, into -180 .. 180 degrees, single precision.
float relativeLongitude(float longitude, float lonMaxLat);

// The two instants (TaiSeconds) whose UTC texts give a pass's UT and local mean solar time,
// each 30 s late so that cutting the text at the minute rounds to the nearest minute.
void passInstants(float longitude, float lonMaxLat, double orbitTime, double *utInstant,
                  double *localInstant);

// Whether the swath of an orbit covers the point at the widest step and, if so, its
// narrowest covering step, words and instants.
bool examineOrbit(const StepTable &table, float lonMaxLat, double orbitTime, float latitude,
                  float longitude, const PassWords &words, PassDraft *pass);

// Fills a freshly allocated record with one pass, the link left empty.
void fillOverflightRecord(OverflightRecord *record, int orbit, float lonMaxLat,
                          const PassDraft &pass, const char *utText, const char *localText);

// Prints nothing for BND_OK, the warning for BND_DEFAULT_PARAMS; any other status of the
// bounds call at `line` of `module` is reported and ends the process with exit status 1.
void reportBoundsStatus(const char *module, int line, int status, float width, float minLat,
                        float maxLat, float minLon, float maxLon);

// QTK_TD_TAItoUTC of a pass's instant into text; a failure is reported (module, line) and
// ends the process with exit status 1.
void convertSearchInstant(const char *module, int line, double tai, char *text);

// A new record; when none can be allocated the failure is reported (module, line, orbit)
// and the process ends with exit status 1.
OverflightRecord *allocateOverflightRecord(const char *module, int line, int orbit);

#endif  // KOVA_PASS_SEARCH_H
