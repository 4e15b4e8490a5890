// orbit_geometry.h: the swath model's orbit on the sphere, shared by groundTrack and
// trackOffset (the maps' and the KML documents' own).
//
// The model is the one the swath bounds solve in closed form: a circular orbit of the
// given inclination on a sphere, its maximum-latitude point at longitude L (the orbit's
// value from the prediction tables), with the Earth turning east under it at earthRate
// degrees per second and the orbit plane turning by `precession` degrees per orbit of
// `period` seconds. u is the arc along the orbit from the maximum-latitude point, degrees,
// negative before it (the ascending half) and positive after (the descending half); the
// satellite covers it in u / 360 * period seconds. The swath edges are the points at
// half-width distance from the track point perpendicular to the orbit plane, toward its
// pole (north edge) or away from it (south edge), placed on the Earth at the instant the
// satellite is at u, exactly as the bounds place an edge crossing. Latitudes inside are
// geocentric; they become geodetic through tan(geodetic) = tan(geocentric) / (1 - f)^2, the
// inverse of the bounds' conversion.
#ifndef KOVA_MAPS_ORBIT_GEOMETRY_H
#define KOVA_MAPS_ORBIT_GEOMETRY_H

#include <cmath>

#include "maps.h"

namespace kova {
namespace orbitgeometry {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;

struct Vec3 {
  double x, y, z;
};

inline Vec3 add(const Vec3 &a, const Vec3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 scale(const Vec3 &a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The orbit fixed to the stars at the instant of the maximum-latitude point, in Earth-fixed
// axes of that instant: n the ascending node, m the maximum-latitude point, p the pole.
struct OrbitFrame {
  Vec3 n, m, p;
  double period;         // s
  double degreesPerSec;  // Earth-fixed longitude drift of the orbit: precession - rotation
  double g;              // (1 - f)^2
};

inline OrbitFrame makeFrame(const SwathModel &model, float lonMaxLat) {
  const double i = static_cast<double>(model.inclination) * kRadPerDeg;
  const double L = static_cast<double>(lonMaxLat) * kRadPerDeg;
  OrbitFrame f;
  f.n = {std::sin(L), -std::cos(L), 0.0};
  f.m = {std::cos(i) * std::cos(L), std::cos(i) * std::sin(L), std::sin(i)};
  f.p = {-std::sin(i) * std::cos(L), -std::sin(i) * std::sin(L), std::cos(i)};
  f.period = static_cast<double>(model.period);
  f.degreesPerSec =
      static_cast<double>(model.precession) / f.period - static_cast<double>(model.earthRate);
  const double oneMinusF = 1.0 - static_cast<double>(model.flattening);
  f.g = oneMinusF * oneMinusF;
  return f;
}

// The track point at arc u (degrees), and the direction of motion there.
inline Vec3 trackPoint(const OrbitFrame &f, double u) {
  const double r = u * kRadPerDeg;
  return add(scale(f.n, -std::sin(r)), scale(f.m, std::cos(r)));
}
inline Vec3 alongTrack(const OrbitFrame &f, double u) {
  const double r = u * kRadPerDeg;
  return add(scale(f.n, -std::cos(r)), scale(f.m, -std::sin(r)));
}

// Degrees of Earth-fixed longitude by which everything at arc u is shifted: the Earth's
// rotation and the plane's precession over the u / 360 * period seconds from the
// maximum-latitude point.
inline double longitudeShift(const OrbitFrame &f, double u) {
  return u / 360.0 * f.period * f.degreesPerSec;
}

// A unit vector (stars' axes) at arc u, as geodetic latitude and Earth-fixed longitude.
inline GeoPoint onEarth(const OrbitFrame &f, const Vec3 &v, double u) {
  const double geocentric = std::atan2(v.z, std::hypot(v.x, v.y));
  const double geodetic = std::atan2(std::sin(geocentric), f.g * std::cos(geocentric));
  const double lon = std::atan2(v.y, v.x) / kRadPerDeg + longitudeShift(f, u);
  return {geodetic / kRadPerDeg, lon};
}

// A geodetic point as a unit vector, rotated back to the stars' axes of arc u.
inline Vec3 fromEarth(const OrbitFrame &f, double latitude, double longitude, double u) {
  const double geodetic = latitude * kRadPerDeg;
  const double geocentric = std::atan2(f.g * std::sin(geodetic), std::cos(geodetic));
  const double lon = (longitude - longitudeShift(f, u)) * kRadPerDeg;
  return {std::cos(geocentric) * std::cos(lon), std::cos(geocentric) * std::sin(lon),
          std::sin(geocentric)};
}

}  // namespace orbitgeometry
}  // namespace kova

#endif  // KOVA_MAPS_ORBIT_GEOMETRY_H
