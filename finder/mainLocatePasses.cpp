// main (locatePasses): the overflight finder's entry point.
//
// Given:    argv[1..6]  start year, month, day and stop year, month, day (integers)
//           argv[7..9]  latitude and longitude of the ground point (degrees) and the
//                       search radius (km), read as doubles and held in single precision
// Returned: on standard output the report: a header, one line per overflight (orbit,
//           range step, segment, direction to the ground track, UT of the crossing, local
//           mean solar time) and a summary.
// Statuses: exit 0 after the report; exit 1 after the usage text or any error message,
//           and when standard output could not be written (then with a line on standard
//           error).
// Notes:    Everything up to the search is shared with the band program: readSearchArgs
//           reads and checks the arguments (years, months, days, latitude, longitude,
//           radius, the first failure ending the run), findSearchOrbits refuses a start
//           after the stop and turns the dates into the orbit range with its mission-start
//           notices. The point search then reports its own failures and ends the process
//           itself; what is left here is the report.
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

  printRecordReport(false, head, run);
  // A report that could not be written (a full disk, a closed descriptor, a broken pipe
  // with SIGPIPE ignored) is a failed run, as for any standard tool.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write the report to standard output: %s\n", "locatePasses",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
