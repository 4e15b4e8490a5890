// finder.h: the overflight finder's own modules, shared by locatePasses and
// locateBandPasses.
#ifndef KOVA_FINDER_H
#define KOVA_FINDER_H

#include <cstdint>

// First official orbit of the mission (7 December 1997) and the highest orbit searched.
constexpr int kMissionStartOrbit = 158;
constexpr int kLastSearchedOrbit = 100000;

// One overflight of the report. Records are allocated one at a time by the search and
// linked in ascending orbit order; the caller owns the list until the process ends.
struct OverflightRecord {
  std::int32_t orbit;       // orbit number
  std::int32_t rangeKm;     // 20 * k for the narrowest covering step k
  float lonMaxLat;          // maximum-latitude longitude tested, degrees (not printed)
  char direction[3];        // "NE", "NW", "SE", "SW", or the 20 km word
  char segment[11];         // the ascending or descending word
  char utText[17];          // "YYYY-MM-DD hh:mm", UTC of the crossing
  char lmstText[6];         // "hh:mm", local mean solar time at the point
  OverflightRecord *next;   // following record, or nullptr
};

// Orbit-number range for a date range (months 0-based). Returns 0, 1 (start clamped to
// the first official orbit) or 2 (stop clamped too).
int findOrbNums(const int years[2], const int months[2], const int days[2], int *firstOrbit,
                int *lastOrbit);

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
  int months[2];      // 1-based as given; 0-based once findSearchOrbits has run
  int days[2];
  float latitude;     // degrees, single precision
  float longitude;    // degrees, single precision, not normalised
  float radius;       // km; the search writes back the radius it used
  int firstOrbit;     // orbit range from findOrbNums (findSearchOrbits)
  int lastOrbit;
  int orbitStatus;    // findOrbNums' status (0, 1, 2); -1 until findSearchOrbits calls it
};

// The entry point shared by both programs, up to the call of the search. Each returns 0 to
// go on, or 1 after it has printed the usage text or a message: the program then ends with
// exit status 1.
void printSearchUsage();
int readSearchArgs(int argc, char **argv, SearchRequest *request);
int findSearchOrbits(SearchRequest *request);

// The overflight searches: the point search of finder/locatePasses.cpp and the band search
// of band/locateBandPasses.cpp. Both are named locatePasses; each lives in a namespace of its
// own so that one program can link both (the planner's front end does).
namespace pointsearch {
OverflightRecord *locatePasses(float *radius, int *firstOrbit, int *lastOrbit, float latitude,
                               float longitude);
}  // namespace pointsearch
namespace bandsearch {
OverflightRecord *locatePasses(float *radius, int *firstOrbit, int *lastOrbit, float latitude,
                               float longitude);
}  // namespace bandsearch

#endif  // KOVA_FINDER_H
