// main (locateBandPasses): the band program's entry point.
//
// Given:    argv[1..6]  start year, month, day and stop year, month, day (integers)
//           argv[7..9]  latitude and longitude of the ground point (degrees) and the
//                       search radius (km), read as doubles and held in single precision
// Returned: on standard output one line per orbit whose swath meets the band 24 .. 37
//           degrees of latitude within 5 degrees of longitude of the point (orbit, range
//           step, segment, direction to the ground track, UT of the crossing, local mean
//           solar time), then one newline; no header and no summary.
// Statuses: exit 0 after the record lines; exit 1 after the usage text or any error
//           message, and when standard output could not be written (then with a line on
//           standard error).
// Notes:    Everything up to the search is the finder's (readSearchArgs, findSearchOrbits):
//           the same checks, texts, notices and statuses; the latitude is still checked and
//           passed on, although the band no longer depends on it. The band search reports
//           its own failures and ends the process itself.
// Calls:    runFinderProgram (the whole run, shared with the other program) with this
//           program's locatePasses.
#include "finder.h"

int main(int argc, char **argv) {
  return runFinderProgram(argc, argv, true, "locateBandPasses", locatePasses);
}
