// makePredictionData: writes the shipped orbit prediction data, long.dat and pred_fit.dat,
// for the KOVA reference orbit.
//
// Given:    [--last-orbit N]   last orbit of the table (default 80000; 100000 for a
//                              full-mission table; from 21500 to 100000, so that the fit
//                              beyond it follows the second orbit-number relation)
//           [--output-dir DIR] directory to write the two files into (default ".")
// Returned: exit status 0 with both files written; 1 after a message on standard error
//           for a bad option or a file that cannot be written.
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
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

constexpr double kLongitude158 = 0.0;            // deg, maximum-latitude longitude of 158
constexpr double kEarthRate = 0.004178;          // deg/s, swath model default earth_rate
constexpr double kPrecession = -0.431;           // deg per orbit, default orbit_precession
constexpr double kModelPeriod = 5478.8;          // s, default orbit_period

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

int usage(const char *message) {
  std::fprintf(stderr, "makePredictionData: %s\n", message);
  std::fprintf(stderr,
               "usage: makePredictionData [--last-orbit N] [--output-dir DIR]\n"
               "  writes DIR/long.dat (orbits 158..N, default N = 80000) and DIR/pred_fit.dat\n"
               "  for the KOVA reference orbit; N = 100000 gives a full-mission table\n");
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  int lastOrbit = kDefaultLastOrbit;
  std::string outputDir = ".";
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--help" || arg == "-h") {
      usage("writes the reference-orbit prediction data");
      return 0;
    }
    if (a + 1 >= argc) {
      return usage(("missing value after " + arg).c_str());
    }
    const char *value = argv[++a];
    if (arg == "--last-orbit") {
      char *end = nullptr;
      errno = 0;
      const long n = std::strtol(value, &end, 10);
      if (errno != 0 || end == value || *end != '\0' || n < kSeamOrbit || n > kMaxLastOrbit) {
        return usage("--last-orbit takes a whole number from 21500 to 100000");
      }
      lastOrbit = static_cast<int>(n);
    } else if (arg == "--output-dir") {
      outputDir = value;
    } else {
      return usage(("unknown option " + arg).c_str());
    }
  }

  const std::string longPath = outputDir + "/long.dat";
  const std::string fitPath = outputDir + "/pred_fit.dat";

  std::FILE *table = std::fopen(longPath.c_str(), "w");
  if (table == nullptr) {
    std::fprintf(stderr, "makePredictionData: cannot write %s: %s\n", longPath.c_str(),
                 std::strerror(errno));
    return 1;
  }
  for (int n = kFirstOrbit; n <= lastOrbit; ++n) {
    const long seconds = std::lround(orbitTime(n));
    std::fprintf(table, "%13d%13ld%13.4f\n", n, seconds, longitudeAt(orbitTime(n)));
  }
  if (std::fclose(table) != 0) {
    std::fprintf(stderr, "makePredictionData: cannot finish %s\n", longPath.c_str());
    return 1;
  }

  // The fit continues the second relation from the last table orbit. Its longitude step is
  // the westward drift over one orbit of the second relation; its time is on the
  // TaiSeconds scale, as the finder reads it.
  const double fitRelativeTime = secondRelationTime(lastOrbit);
  const double fitTime = fitRelativeTime + kReferenceTai;
  const double fitLonStep = -westwardRate() * kPeriod2;
  std::FILE *fit = std::fopen(fitPath.c_str(), "w");
  if (fit == nullptr) {
    std::fprintf(stderr, "makePredictionData: cannot write %s: %s\n", fitPath.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::fprintf(fit, "%d\n%.4f\n%.4f\n%.10f\n%.10f\n", lastOrbit, kPeriod2, fitTime, fitLonStep,
               longitudeAt(fitRelativeTime));
  if (std::fclose(fit) != 0) {
    std::fprintf(stderr, "makePredictionData: cannot finish %s\n", fitPath.c_str());
    return 1;
  }
  return 0;
}
