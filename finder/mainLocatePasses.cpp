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
//           Calls: readSearchArgs, findSearchOrbits, pointsearch::locatePasses.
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
  head = pointsearch::locatePasses(&run.radius, &run.firstOrbit, &run.lastOrbit, run.latitude,
                                   run.longitude);

  std::printf("\n\n OVERFLIGHTS CALCULATED FOR KOVA/NDC ORBIT NUMBERS");
  std::printf("\n -------------------------------------------------\n");  // written as a line
  std::printf("\n  For    Ground Track");
  std::printf("\n Orbit      Range      In Orbit   Direction to   Approximate UT    Local Mean");
  std::printf("\n Number  (+/- 20 km)   Segment    Ground Track    Date & Time      Solar Time");
  std::printf("\n  -----    -------    ----------  ------------  ----------------   ----------");

  int count = 0;
  for (const OverflightRecord *r = head; r != nullptr; r = r->next) {
    std::printf("\n  %5d    %7d    %s       %s       %s     %s", r->orbit, r->rangeKm, r->segment,
                r->direction, r->utText, r->lmstText);
    ++count;
  }

  std::printf("\n\n%d overflights were found within %.0f km of the selected", count,
              static_cast<double>(run.radius));
  std::printf("\nlocation at latitude = %f and longitude = %f", static_cast<double>(run.latitude),
              static_cast<double>(run.longitude));
  std::printf("\nfor the requested date range %d/%d/%d to %d/%d/%d.\n\n", run.months[0] + 1,
              run.days[0], run.years[0], run.months[1] + 1, run.days[1], run.years[1]);
  // A report that could not be written (a full disk, a closed descriptor, a broken pipe
  // with SIGPIPE ignored) is a failed run, as for any standard tool.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write the report to standard output: %s\n", "locatePasses",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}
