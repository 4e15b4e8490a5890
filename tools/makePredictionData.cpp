// makePredictionData: writes the shipped orbit prediction data, long.dat and pred_fit.dat,
// for the KOVA reference orbit.
//
// Given:    [--last-orbit N]   last orbit of the table (default 80000; 100000 for a
//                              full-mission table; from 21500 to 100000, so that the fit
//                              beyond it follows the second orbit-number relation)
//           [--output-dir DIR] directory to write the two files into (default "."; an
//                              empty DIR is refused, never taken as the root directory)
//           [--help] [--version]
// Returned: exit status 0 with both files written; 1 after a message on standard error
//           when the files cannot be written (neither is then changed); 2 for bad usage
//           (an unknown option, a missing or bad value, an argument that is no option).
//           Options are read as getopt_long reads them: "--last-orbit N" or
//           "--last-orbit=N", any unambiguous abbreviation.
// Notes:    Both files are written together (writeFilesAtomically): each to a private
//           temporary beside it, flushed, then both renamed into place, so that a full
//           disk or an unwritable file leaves the old pair as it was, and the two never
//           come from different runs.
// Notes:    The reference orbit is a synthetic orbit built from the system's own
//           constants, not an operational prediction:
//           - Orbit N begins where the orbit-number relations of the finder reach N, so
//             its time, in seconds after the reference instant 1997-12-07T20:54:37.1 UTC
//             (TaiSeconds 155681681.1), is
//                 t(N) = N * 5479.0576 - 865785.71       for N <= 21500,
//                 t(N) = N * 5543.3398 - 2239310.616     for N >  21500
//             (the inverse of x = (t + 865785.71) / 5479.0576 and of
//             x = ((t - 116980969.384) + 119220280) / 5543.3398). The date-to-orbit range
//             of the finder therefore always brackets the orbits whose data it reads.
//           - The longitude of the maximum-latitude point of orbit 158 is 0.0 degrees.
//             From orbit to orbit it moves west by the Earth's rotation plus the orbit
//             plane's precession over the time between the two orbits' times, at the swath
//             model's default rates: earth_rate 0.004178 deg/s and orbit_precession
//             -0.431 deg per orbit_period of 5478.8 s (a negative precession turns the
//             plane westward), that is by (0.004178 + 0.431 / 5478.8) deg/s.
//           - long.dat holds orbits 158 to the last orbit, one row each, in three
//             13-character columns: the orbit number, its time t(N) rounded to the
//             nearest whole second, and the longitude in -180 .. 180 with four decimals.
//           - pred_fit.dat continues the second relation from the last table orbit N0:
//             N0, the seconds per orbit (5543.3398), the time of N0 by the second relation
//             on the TaiSeconds scale (N0 * 5543.3398 - 2239310.616 + 155681681.1), the degrees per orbit (the westward drift over one
//             period, negative) and the longitude of N0, each on a line of its own.
//           Everything is computed in double precision from orbit 158's time, so that no
//           error accumulates from row to row.
#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "atomic_file.h"
#include "tool_options.h"

#ifndef KOVA_VERSION
#define KOVA_VERSION "unknown"
#endif
#include "mission.h"

namespace {

// The mission's constants (mission.h).
constexpr int kFirstOrbit = kova::mission::kFirstOrbit;  // first official orbit
constexpr int kDefaultLastOrbit = 80000;  // the shipped table ends here; the fit goes on
constexpr int kMaxLastOrbit = kova::mission::kLastOrbit;  // highest orbit the finder searches
// Above it the second orbit-number relation holds.
constexpr int kSeamOrbit = static_cast<int>(kova::mission::kRelationSwitchOrbit);

constexpr double kPeriod1 = kova::mission::kPeriod1;  // s per orbit up to orbit 21500
constexpr double kOffset1 = kova::mission::kOffset1;  // s, first relation's offset
constexpr double kPeriod2 = kova::mission::kPeriod2;  // s per orbit after orbit 21500
// s, the second relation's offset from the reference instant: kOffset2 - kEpoch2 of
// mission.h (119220280 - 116980969.384), written as the exact decimal so that the double
// is the nearest to it rather than a difference's rounding.
constexpr double kOffset2 = 2239310.616;
constexpr double kReferenceTai = kova::mission::kReferenceTai;  // TaiSeconds, time 0

constexpr double kLongitude158 = 0.0;    // deg, maximum-latitude longitude of 158
constexpr double kEarthRate = 0.004178;  // deg/s, swath model default earth_rate
constexpr double kPrecession = -0.431;   // deg per orbit, default orbit_precession
constexpr double kModelPeriod = 5478.8;  // s, default orbit_period

// Seconds after the reference instant at which orbit n begins by the second relation.
double secondRelationTime(int n) { return static_cast<double>(n) * kPeriod2 - kOffset2; }

// Seconds after the reference instant at which orbit n begins.
double orbitTime(int n) {
  if (n <= kSeamOrbit) {
    return static_cast<double>(n) * kPeriod1 - kOffset1;
  }
  return secondRelationTime(n);
}

// Westward drift of the maximum-latitude longitude, degrees per second.
double westwardRate() {
  const double precessionRate = kPrecession / kModelPeriod;  // deg/s, negative
  return kEarthRate - precessionRate;
}

// Longitude (deg, -180 .. 180) of the maximum-latitude point of an orbit that begins
// `time` seconds after the reference instant.
double longitudeAt(double time) {
  const double elapsed = time - orbitTime(kFirstOrbit);
  const double lon = kLongitude158 - westwardRate() * elapsed;
  double wrapped = std::fmod(lon, 360.0);
  if (wrapped < -180.0) {
    wrapped += 360.0;
  } else if (wrapped >= 180.0) {
    wrapped -= 360.0;
  }
  return wrapped;
}

constexpr const char *kProgram = "makePredictionData";

void usage(std::FILE *stream) {
  std::fprintf(stream,
               "Usage: %s [--last-orbit N] [--output-dir DIR]\n"
               "Writes DIR/long.dat (orbits 158..N) and DIR/pred_fit.dat (the fit beyond N)\n"
               "for the KOVA reference orbit; both files change together or neither does.\n"
               "\n"
               "  --last-orbit N      last orbit of the table, 21500 .. 100000 (default\n"
               "                      80000; 100000 gives a full-mission table)\n"
               "  --output-dir DIR    directory to write into (default: the working\n"
               "                      directory)\n"
               "  -h, --help          show this text and exit\n"
               "      --version       show the version and exit\n"
               "\n"
               "Exit status: 0 both files written, 1 not written, 2 bad usage.\n",
               kProgram);
}

int badUsage(const std::string &what) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, what.c_str(),
               kProgram);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  int lastOrbit = kDefaultLastOrbit;
  std::string outputDir = ".";
  static const option kLongOptions[] = {
      {"last-orbit", required_argument, nullptr, 'n'},
      {"output-dir", required_argument, nullptr, 'd'},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":h", kLongOptions, nullptr)) != -1) {
    switch (c) {
      case 'n': {
        char *end = nullptr;
        errno = 0;
        const long n = std::strtol(optarg, &end, 10);
        if (errno != 0 || end == optarg || *end != '\0' || n < kSeamOrbit || n > kMaxLastOrbit) {
          return badUsage(std::string("--last-orbit: '") + optarg +
                          "' is not a whole number from 21500 to 100000");
        }
        lastOrbit = static_cast<int>(n);
        break;
      }
      case 'd':
        if (*optarg == '\0') {
          return badUsage("--output-dir: the directory's name is an empty text");
        }
        outputDir = optarg;
        break;
      case 'h':
        usage(stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
      case 'V':
        std::printf("%s (KOVA) %s\n", kProgram, KOVA_VERSION);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
      default:  // ':' a missing value, '?' an unknown option
        return badUsage(toolOptionError(c, argv));
    }
  }
  if (optind < argc) {
    return badUsage(std::string("unexpected argument '") + argv[optind] +
                    "' (the options are --last-orbit and --output-dir)");
  }

  std::string table;
  table.reserve(static_cast<std::size_t>(lastOrbit - kFirstOrbit + 1) * 40);
  for (int n = kFirstOrbit; n <= lastOrbit; ++n) {
    const long seconds = std::lround(orbitTime(n));
    char row[64];
    std::snprintf(row, sizeof row, "%13d%13ld%13.4f\n", n, seconds, longitudeAt(orbitTime(n)));
    table += row;
  }

  // The fit continues the second relation from the last table orbit. Its longitude step is
  // the westward drift over one orbit of the second relation; its time is on the
  // TaiSeconds scale, as the finder reads it.
  const double fitRelativeTime = secondRelationTime(lastOrbit);
  const double fitTime = fitRelativeTime + kReferenceTai;
  const double fitLonStep = -westwardRate() * kPeriod2;
  char fit[256];
  std::snprintf(fit, sizeof fit, "%d\n%.4f\n%.4f\n%.10f\n%.10f\n", lastOrbit, kPeriod2, fitTime,
                fitLonStep, longitudeAt(fitRelativeTime));

  std::string error;
  if (!writeFilesAtomically({{outputDir + "/long.dat", table}, {outputDir + "/pred_fit.dat", fit}},
                            &error)) {
    std::fprintf(stderr, "%s: cannot write the prediction data: %s\n", kProgram, error.c_str());
    return 1;
  }
  return 0;
}
