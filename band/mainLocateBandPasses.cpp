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
// Calls:    readSearchArgs, findSearchOrbits, locatePasses, printRecordReport.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "finder.h"

int main(int argc, char **argv) {
  SearchRequest run;
  if (readSearchArgs(argc, argv, &run) != 0 || findSearchOrbits(&run) != 0) {
    return 1;
  }

  // The list is kept, never freed, until the process ends; held in static storage it stays
  // reachable to the end, so that leak checkers do not count it. The pointer is volatile
  // so that the store is kept: nothing else reads it, and an optimiser may otherwise drop
  // it (clang does), leaving the list unreferenced.
  static const OverflightRecord *volatile head = nullptr;
  head = locatePasses(&run.radius, &run.firstOrbit, &run.lastOrbit, run.latitude, run.longitude);

  printRecordReport(true, head, run);
  // A report that could not be written (a full disk, a closed descriptor, a broken pipe
  // with SIGPIPE ignored) is a failed run, as for any standard tool.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write the report to standard output: %s\n", "locateBandPasses",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
