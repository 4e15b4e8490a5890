// BNDgetBVal: the longitude of an orbit's maximum-latitude point relative to the point where
// one swath edge crosses a given latitude, on the rotating Earth.
//
// Given:    a           side NP of the triangle: the orbit inclination, radians
//           b           side PX: 90 deg - w/2 for the northern swath edge (the side of the
//                       orbit pole), 90 deg + w/2 for the southern edge, w the swath width
//                       in degrees of arc; radians
//           c           side NX: the geocentric colatitude of the latitude, radians
//           period      orbit period, seconds
//           precession  precession of the orbit plane, degrees per orbit
//           earthRate   rotation rate of the Earth, degrees per second
//           (all single precision)
// Returned: result      degrees, single precision: the longitude of the maximum-latitude
//                       point minus the longitude at which the edge crosses the latitude on
//                       the ascending segment; on the descending segment the edge crosses
//                       the latitude `result` degrees east of the maximum-latitude point
// Notes:    The triangle has its corners at the north pole N, the orbit pole P and the edge
//           point X. The half-angle formulas give the angle at N (the longitude difference
//           between P and X, counted in a frame fixed to the stars) and the angle at P (the
//           arc along the orbit from the maximum-latitude point to X). The maximum-latitude
//           point lies 180 deg from P in longitude. The arc, as a fraction of a revolution,
//           gives the time from the crossing to the maximum-latitude point, over which the
//           Earth turns east and the orbit plane precesses; both shift the result.
//
//           Where the edge never reaches the latitude, the squared half-angle sines leave
//           0 .. 1 and are clamped: a latitude north of the edge gives about 0, one south of
//           it about 180 - earthRate * period / 2 + precession / 2 (half an orbit).
//
//           Precision follows the model exactly: the half-perimeter and its differences in
//           single precision, the trigonometry in double precision with each named result
//           stored in single precision.

#include "bnd_swath.h"

#include <cmath>

namespace {

// Radians to degrees.
constexpr double kDegPerRad = 57.29577951;
constexpr double kDegPerRevolution = 360.0;

// Square of the sine of a half angle, clamped to 0 .. 1: outside that range the edge does not
// reach the latitude, and the clamp pins the angle to 0 or 180 degrees.
float clampUnit(float q) {
  if (q > 1.0f) {
    return 1.0f;
  }
  if (q < 0.0f) {
    return 0.0f;
  }
  return q;
}

}  // namespace

extern "C" void BNDgetBVal(float *result, float a, float b, float c, float period, float precession,
                           float earthRate) {
  // 1. Half the perimeter, single precision, summed as (a + c) + b.
  const float sumAC = a + c;
  const float perimeter = sumAC + b;
  const float s = perimeter / 2.0f;

  // Differences in single precision.
  const float sMinusA = s - a;
  const float sMinusB = s - b;
  const float sMinusC = s - c;

  // 2.-3. sin^2(N/2) = sin(s - a) sin(s - c) / (sin c sin a), double, stored single.
  const double numeratorN =
      std::sin(static_cast<double>(sMinusA)) * std::sin(static_cast<double>(sMinusC));
  const double denominatorN = std::sin(static_cast<double>(c)) * std::sin(static_cast<double>(a));
  const float q1 = clampUnit(static_cast<float>(numeratorN / denominatorN));

  // 4. sin^2(P/2) = sin(s - a) sin(s - b) / (sin b sin a), the same way.
  const double numeratorP =
      std::sin(static_cast<double>(sMinusA)) * std::sin(static_cast<double>(sMinusB));
  const double denominatorP = std::sin(static_cast<double>(b)) * std::sin(static_cast<double>(a));
  const float q2 = clampUnit(static_cast<float>(numeratorP / denominatorP));

  // 5. The angles at N and at P, radians.
  const float angleN = static_cast<float>(2.0 * std::asin(std::sqrt(static_cast<double>(q1))));
  const float angleP = static_cast<float>(2.0 * std::asin(std::sqrt(static_cast<double>(q2))));

  // 6. Time from the edge crossing to the maximum-latitude point, seconds:
  //    ((P * deg/rad) / 360) * period, double from the left.
  const double arcDeg = static_cast<double>(angleP) * kDegPerRad;
  const double revolutions = arcDeg / kDegPerRevolution;
  const float t = static_cast<float>(revolutions * static_cast<double>(period));

  // 7. Earth rotation and orbit precession over that time, degrees, single precision.
  const float earthTurn = earthRate * t;
  const float precessionTimesT = precession * t;
  const float orbitTurn = precessionTimesT / period;

  // 8. ((N * -deg/rad + 180) - earthTurn) + orbitTurn, double from the left, stored single.
  const double starFrame = static_cast<double>(angleN) * -kDegPerRad + 180.0;
  const double lessEarth = starFrame - static_cast<double>(earthTurn);
  const double withOrbit = lessEarth + static_cast<double>(orbitTurn);
  *result = static_cast<float>(withOrbit);
}
