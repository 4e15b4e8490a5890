// finder.h: the overflight finder's own routines: its entry point (shared with the band
// program, which is the finder with another box), the prediction tables and polynomial as the
// finder's specified routines, and the search's process-level reporting (print, then exit).
// The rules of the search are the search library's (search/pass_search.h).
#ifndef KOVA_FINDER_H
#define KOVA_FINDER_H

#include <cstdint>

#include "mission.h"
#include "pass_search.h"

namespace kova {
class LeapSecondTable;
}

// One overflight of the report. Records are allocated one at a time by the search and
// linked in ascending orbit order; the caller owns the list until the process ends.
struct OverflightRecord {
  std::int32_t orbit;      // orbit number
  std::int32_t rangeKm;    // 20 * k for the narrowest covering step k
  float lonMaxLat;         // maximum-latitude longitude tested, degrees (not printed)
  char direction[3];       // "NE", "NW", "SE", "SW", or the 20 km word
  char segment[11];        // the ascending or descending word
  char utText[17];         // "YYYY-MM-DD hh:mm", UTC of the crossing
  char lmstText[6];        // "hh:mm", local mean solar time at the point
  OverflightRecord *next;  // following record, or nullptr
};

// findOrbNums (the orbit-number range of a date range) is the search library's, declared in
// pass_search.h.

// Fills the maximum-latitude longitude (degrees, -180..180) and the orbit time
// (TaiSeconds) of every orbit first..last from ./long.dat and ./pred_fit.dat. Ends the
// process with status 1 on any failure; returns 0.
int getLonMaxLatA(int firstOrbit, int lastOrbit, float *longitudes, double *times);

// Minutes from an orbit's time to the crossing of a longitude relative to the orbit's
// maximum-latitude longitude (degrees).
float timeVSRLon(float relativeLongitude);

// Module-level results of the last timeVSRLon call: x and its powers, and the result.
// They live in their own namespace so that `time` cannot collide with the C library's.
namespace polynomial {
extern double xrlon, xrlon2, xrlon3, xrlon4, xrlon5, xrlon6, xrlon7, xrlon8, xrlon9;
extern float time;
}  // namespace polynomial

// One run of either program as its command line asks for it: element 0 of each date
// array is the start date, element 1 the stop date.
struct SearchRequest {
  int years[2];
  int months[2];  // 1-based as given; 0-based once findSearchOrbits has run
  int days[2];
  float latitude;   // degrees, single precision
  float longitude;  // degrees, single precision, not normalised
  float radius;     // km; the search writes back the radius it used
  int firstOrbit;   // orbit range from findOrbNums (findSearchOrbits)
  int lastOrbit;
  int orbitStatus;  // findOrbNums' status (0, 1, 2); -1 until findSearchOrbits calls it
};

// The entry point shared by both programs, up to the call of the search. Each returns 0 to
// go on, or 1 after it has printed the usage text or a message: the program then ends with
// exit status 1.
void printSearchUsage();
int readSearchArgs(int argc, char **argv, SearchRequest *request);
int findSearchOrbits(SearchRequest *request);

// The overflight search of the program: the finder's point search (finder/locatePasses.cpp)
// or the band program's (band/locateBandPasses.cpp); each program links one of them.
OverflightRecord *locatePasses(float *radius, int *firstOrbit, int *lastOrbit, float latitude,
                               float longitude);

// A whole run of either program (its main): the arguments read, the orbits found, the
// program's search (`locate`, its locatePasses) called, the report written; the exit status.
int runFinderProgram(int argc, char **argv, bool band, const char *program,
                     OverflightRecord *(*locate)(float *, int *, int *, float, float));

// ---- The searches' process-level reporting ------------------------------------------------

// Fills a freshly allocated record with one pass, the link left empty.
void fillOverflightRecord(OverflightRecord *record, int orbit, float lonMaxLat,
                          const PassDraft &pass, const char *utText, const char *localText);

// Prints nothing for BND_OK, the warning for BND_DEFAULT_PARAMS; any other status of the
// bounds call at `line` of `module` is reported and ends the process with exit status 1.
void reportBoundsStatus(const char *module, int line, int status, float width, float minLat,
                        float maxLat, float minLon, float maxLon);

// The leap-second table of the run: $NDCFILES/leapsec.dat, read at the first call and kept
// until the process ends; nullptr when NDCFILES is not set (or memory ran out).
const kova::LeapSecondTable *runLeapSecondTable();

// QTK_TD_TAItoUTC and QTK_TD_UTCtoTAI through the run's table (the routines themselves when
// it has none): the routines' texts, values and statuses, the file read once per run. Both
// programs convert every instant with them (findSearchOrbits, convertSearchInstant).
int runTaiToUtc(TaiSeconds tai, char *utcText);
int runUtcToTai(const char *utcText, TaiSeconds *tai);

// runTaiToUtc of a pass's instant into text; a failure is reported (module, line) and ends
// the process with exit status 1.
void convertSearchInstant(const char *module, int line, double tai, char *text);

// A new record; when none can be allocated the failure is reported (module, line, orbit)
// and the process ends with exit status 1.
OverflightRecord *allocateOverflightRecord(const char *module, int line, int orbit);

// The finder's report (kind kPoint) or the band program's lines (kBand) of a list of
// records, on standard output, as kova::finderReport words it.
void printRecordReport(bool band, const OverflightRecord *head, const SearchRequest &run);

#endif  // KOVA_FINDER_H
