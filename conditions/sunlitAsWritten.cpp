// sunlitAsWritten: whether a pass is sunlit as its written elevation says, mostly without
// the full computation of the sun's elevation.
//
// Given:    latitudeDeg   the point's geodetic latitude, degrees, -90 .. 90
//           longitudeDeg  its longitude, degrees east
//           tai           the crossing, TaiSeconds
//           leaps         the leap-second table, for UTC (and so UT1) at the instant
// Returned: (function)    exactly sunElevationRounded(sunElevationDeg(...)) > 0.0: the
//                         elevation written to one decimal is above zero (NaN: false)
// Notes:    1. A region run counts the sunlit passes of every cell without writing their
//              elevations, and the full chain (sunElevationDeg: ERFA's ephemeris and
//              precession-nutation) costs some 50 microseconds a crossing, most of a cell's
//              time. Here the sine of the elevation is first estimated with the sun's
//              low-precision ecliptic longitude (mean anomaly and longitude with two terms
//              of the equation of centre, good to about 0.01 degree near 2000) and
//              the mean sidereal time, from UTC taken as UT1, as the full chain takes it.
//           2. The written elevation is above zero from about 0.05 degree. Only an estimate
//              within kUndecided (0.1 degree, in sine) of that is decided by the full
//              chain. Against the full chain the estimate's error stays below 0.012 degree
//              at 200000 random points and instants of 1980 .. 2030 (an eighth of the
//              margin), so every other answer is the full chain's; tests/conditions checks
//              the answers against it, near the limit too. Some 0.2 % of crossings come
//              that close.
//           3. Instants outside 1980 .. 2030, a latitude outside -90 .. 90, a value that is
//              not finite, or an instant the table cannot convert go to the full chain.
// Calls:    LeapSecondTable::taiToUtcJd, sunElevationDeg,
//           sunElevationRounded.
#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {

constexpr double kJ2000 = 2451545.0;     // Julian date of 2000-01-01T12:00:00 TT
constexpr double kTtMinusTai = 32.184;   // s
constexpr double kTaiAtEpoch = 27.0;     // s of TAI past midnight at TaiSeconds 0
constexpr double kEpochDay = 2448988.5;  // Julian date of 1993-01-01T00:00:00
constexpr double kSecondsPerDay = 86400.0;
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
constexpr double kFirstDay = -7305.5;     // 1980-01-01, days from J2000 (TT)
constexpr double kLastDay = 10957.5;      // 2030-01-01
constexpr double kWrittenZeroDeg = 0.05;  // from here up "0.1" or more is written
constexpr double kUndecidedDeg = 0.1;     // estimates this close go to the full chain
const double kThreshold = std::sin(kWrittenZeroDeg * kRadPerDeg);
const double kUndecided = std::sin(kUndecidedDeg * kRadPerDeg);

bool byFullChain(double latitudeDeg, double longitudeDeg, TaiSeconds tai,
                 const LeapSecondTable &leaps) {
  return sunElevationRounded(sunElevationDeg(latitudeDeg, longitudeDeg, tai, leaps)) > 0.0;
}

}  // namespace

bool sunlitAsWritten(double latitudeDeg, double longitudeDeg, TaiSeconds tai,
                     const LeapSecondTable &leaps) {
  if (!(latitudeDeg >= -90.0 && latitudeDeg <= 90.0) || !std::isfinite(longitudeDeg) ||
      !std::isfinite(tai)) {
    return byFullChain(latitudeDeg, longitudeDeg, tai, leaps);
  }
  // Days from J2000 (TT): TaiSeconds 0 is 1993-01-01T00:00:27 TAI, Julian date 2448988.5
  // plus 27 s; the sub-microsecond rounding of the sum is far below what the estimate needs.
  const double d = (tai + (kTaiAtEpoch + kTtMinusTai)) / kSecondsPerDay + (kEpochDay - kJ2000);
  JulianDatePair ut;
  const int status = leaps.taiToUtcJd(tai, ut);
  if (!(d > kFirstDay && d < kLastDay) || (status != TIME_OK && status != TIME_PREDICTED_LEAPS)) {
    return byFullChain(latitudeDeg, longitudeDeg, tai, leaps);
  }
  const double du = (ut[0] - kJ2000) + ut[1];  // days, UTC as UT1

  // The sun's apparent ecliptic longitude and the obliquity, degrees.
  const double g = (357.529 + 0.98560028 * d) * kRadPerDeg;  // mean anomaly
  const double q = 280.459 + 0.98564736 * d;                 // mean longitude
  const double sinG = std::sin(g), cosG = std::cos(g);
  const double lambda = (q + 1.915 * sinG + 0.040 * sinG * cosG) * kRadPerDeg;  // 0.020 sin 2g
  const double epsilon = (23.439 - 0.00000036 * d) * kRadPerDeg;
  // The local mean sidereal angle, radians (the mean sidereal time at Greenwich plus the
  // longitude).
  // 360.98564736629 du = 360 du + 0.98564736629 du, and the whole turns of 360 du are
  // dropped with the whole days of du.
  const double turns = du - std::floor(du);
  const double theta =
      (280.46061837 + 360.0 * turns + 0.98564736629 * du + longitudeDeg) * kRadPerDeg;

  // sin(elevation) = sin(phi) sin(dec) + cos(phi) cos(dec) cos(theta - ra), with
  // cos(dec) cos(ra) = cos(lambda), cos(dec) sin(ra) = cos(epsilon) sin(lambda) and
  // sin(dec) = sin(epsilon) sin(lambda).
  const double phi = latitudeDeg * kRadPerDeg;
  const double sinL = std::sin(lambda), cosL = std::cos(lambda);
  const double sinE = std::sin(epsilon), cosE = std::cos(epsilon);
  const double sinElevation =
      std::sin(phi) * sinE * sinL +
      std::cos(phi) * (std::cos(theta) * cosL + std::sin(theta) * cosE * sinL);
  if (sinElevation > kThreshold + kUndecided) return true;
  if (sinElevation < kThreshold - kUndecided) return false;
  return byFullChain(latitudeDeg, longitudeDeg, tai, leaps);
}

}  // namespace kova
