// search_fakes.h: stand-ins for the modules that the overflight search calls, so that the
// search's own rules (steps, refinement, directions, clamps, texts, messages) can be pinned
// with step tables and orbits chosen by each test.
#ifndef KOVA_TESTS_SEARCH_FAKES_H
#define KOVA_TESTS_SEARCH_FAKES_H

#include <functional>
#include <string>
#include <vector>

namespace fakes {

// What BNDspatialBound gives for one width: a status and the six limits, degrees.
struct Bounds {
  int status;
  float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap;
};

// Arguments of one BNDspatialBound call.
struct BoundsCall {
  std::string fileName;
  float width, minLat, maxLat, minLon, maxLon;
};

// Step k (width 40 * k km) answers with bounds[k - 1]; a missing row answers status 0 with
// limits that nothing matches.
extern std::vector<Bounds> bounds;
extern std::vector<BoundsCall> boundsCalls;

// getLonMaxLatA gives orbit first + j the longitude longitudes[j] and the time times[j]
// (a missing entry: longitude 0 and time 0); it records the range it was asked for.
extern std::vector<float> longitudes;
extern std::vector<double> times;
extern int requestedFirst, requestedLast;

// crossingMinutes (the crossing-time polynomial) returns `minutes` and records each relative longitude it was given.
extern float minutes;
extern std::vector<float> relativeLongitudes;

// runTaiToUtc (the run's QTK_TD_TAItoUTC) writes the UTC text of the instant as if TAI-UTC
// were 0 (TaiSeconds 0 is 1993-01-01T00:00:00), and returns `timeStatus`, or TIME_FAILED for
// the instant `failingTai`.
extern int timeStatus;
extern double failingTai;

// When set, the nothrow operator new returns no memory.
extern bool failAllocation;

void reset();

// Output and exit status of fn run in a child process with standard output captured.
struct ChildResult {
  int exitStatus;  // -1 when the child did not exit normally
  std::string output;
};
ChildResult runInChild(const std::function<void()> &fn);

// Output written to standard output by fn, run in this process.
std::string captureStdout(const std::function<void()> &fn);

}  // namespace fakes

#endif  // KOVA_TESTS_SEARCH_FAKES_H
