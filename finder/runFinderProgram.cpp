// runFinderProgram: a whole run of the finder or of the band program, from the arguments to
// the report.
//
// Given:    argc, argv  the program's arguments (readSearchArgs reads them)
//           band        the band program's lines instead of the finder's report
//           program     the program's name for the message of a failed write
//                       ("locatePasses", "locateBandPasses")
//           locate      the program's search (its own locatePasses): the radius and the
//                       orbit range by address, then the point
// Returned: (value)     the exit status: 0 after the report; 1 after the usage text or any
//                       error message, and when standard output could not be written (then
//                       with a line on standard error)
// Notes:    1. Everything up to the search is shared: readSearchArgs reads and checks the
//              arguments (the first failure ending the run), findSearchOrbits refuses a
//              start after the stop and turns the dates into the orbit range with its
//              mission-start notices. The search reports its own failures and ends the
//              process itself, so that its messages name the program's module and line.
//           2. The list is kept, never freed, until the process ends; held in static
//              storage it stays reachable to the end, so that leak checkers do not count it.
//              The pointer is volatile so that the store is kept: nothing else reads it, and
//              an optimiser may otherwise drop it (clang does), leaving the list
//              unreferenced.
//           3. A report that could not be written (a full disk, a closed descriptor, a
//              broken pipe with SIGPIPE ignored) is a failed run, as for any standard tool.
// Calls:    readSearchArgs, findSearchOrbits, locate, printRecordReport.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "finder.h"

int runFinderProgram(int argc, char **argv, bool band, const char *program,
                     OverflightRecord *(*locate)(float *, int *, int *, float, float)) {
  SearchRequest run;
  if (readSearchArgs(argc, argv, &run) != 0 || findSearchOrbits(&run) != 0) {
    return 1;
  }

  static const OverflightRecord *volatile head = nullptr;
  head = locate(&run.radius, &run.firstOrbit, &run.lastOrbit, run.latitude, run.longitude);

  printRecordReport(band, head, run);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write the report to standard output: %s\n", program,
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
