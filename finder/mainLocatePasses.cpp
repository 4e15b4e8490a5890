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
// Calls:    runFinderProgram (the whole run, shared with the other program) with this
//           program's locatePasses.
#include "finder.h"

int main(int argc, char **argv) {
  return runFinderProgram(argc, argv, false, "locatePasses", locatePasses);
}
