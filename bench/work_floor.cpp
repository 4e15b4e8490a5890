// kova_work_floor: the least work a program printing the whole-mission report must do, done
// with ERFA: the benchmarks' floor for locatePasses and locateBandPasses.
//
// Given:    argv[1]  the number of passes to print (the report's pass count)
//           argv[2]  the point's longitude, degrees (for the local mean solar time)
//           the working directory holds long.dat and pred_fit.dat (the full-mission data)
// Returned: on standard output one report line per pass, in the finder's layout, then one
//           newline; exit status 0, or 1 after a message on standard error
// Notes:    What it does is what no report of those passes can do without: read the
//           prediction table (getLonMaxLatA over orbits 158..100000, the programs' own
//           reading), then for each pass two TAI to UTC conversions with ERFA (eraTaiutc,
//           eraD2dtf to the microsecond, the programs' rounding) and one printed line. The
//           passes are that many orbits spread evenly over the mission, each crossing taken
//           15 minutes after the orbit's time; which orbits they are does not change the
//           work. It is run as a process, as the programs are, so that both sides of the
//           ratio pay for starting one.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "erfa_time.h"
#include "finder.h"
#include "mission.h"

namespace {

constexpr double kCrossingAfterOrbit = 900.0;  // s, a crossing within the orbit's first half
constexpr double kReportDelay = 30.0;          // s, the programs' 30 s late instants
constexpr double kSecondsPerDegree = 240.0;    // local mean solar time: 24 h per 360 degrees

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kova_work_floor PASSES LONGITUDE\n");
    return 1;
  }
  const long passes = std::strtol(argv[1], nullptr, 10);
  const double longitude = std::strtod(argv[2], nullptr);
  const int first = kova::mission::kFirstOrbit;
  const int last = kova::mission::kLastOrbit;
  const long orbits = last - first + 1;
  if (passes < 0 || passes > orbits) {
    std::fprintf(stderr, "kova_work_floor: PASSES must be 0 .. %ld\n", orbits);
    return 1;
  }
  std::vector<float> longitudes(static_cast<std::size_t>(orbits));
  std::vector<double> times(longitudes.size());
  getLonMaxLatA(first, last, longitudes.data(), times.data());

  for (long i = 0; i < passes; ++i) {
    const std::size_t j = static_cast<std::size_t>(i * orbits / passes);
    const double ut = times[j] + kCrossingAfterOrbit + kReportDelay;
    const double local = ut + longitude * kSecondsPerDegree;
    int y, mo, d, t[4];
    int ly, lmo, ld, lt[4];
    if (!kova_bench::erfaTaiToUtcFields(ut, &y, &mo, &d, t) ||
        !kova_bench::erfaTaiToUtcFields(local, &ly, &lmo, &ld, lt)) {
      std::fprintf(stderr, "kova_work_floor: ERFA cannot convert %.6f\n", ut);
      return 1;
    }
    std::printf("\n  %5d    %7d    %s       %s       %04d-%02d-%02d %02d:%02d     %02d:%02d",
                first + static_cast<int>(j), 800,
                longitudes[j] < 0.0f ? "ascending " : "descending", "NE", y, mo, d, t[0], t[1],
                lt[0], lt[1]);
  }
  std::printf("\n");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
