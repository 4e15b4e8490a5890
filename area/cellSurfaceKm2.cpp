// cellSurfaceKm2: the surface of a latitude-longitude cell on the sphere.
//
// Given:    south, north  the cell's latitudes, degrees (-90 .. 90, south <= north)
//           west, east    its longitudes, degrees (west <= east, any turn)
// Returned: (value)       R^2 * (east - west) * pi / 180 * (sin(north) - sin(south)), km^2,
//                         R = kAreaEarthRadiusKm: the zone between the two parallels cut to
//                         the cell's share of the turn
// Notes:    On the sphere a cell's surface falls as the cosine of its latitude; the cells'
//           weights in an area's fractions are these surfaces, so that a fraction is a share
//           of the surface and not of the number of cells. The radius cancels in every
//           fraction; it only gives the weights a unit.
// Calls:    std::sin.
#include <cmath>

#include "kova_area.h"

namespace kova {

namespace {
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
}  // namespace

double cellSurfaceKm2(double south, double west, double north, double east) {
  const double zone = std::sin(north * kRadiansPerDegree) - std::sin(south * kRadiansPerDegree);
  const double width = (east - west) * kRadiansPerDegree;
  return kAreaEarthRadiusKm * kAreaEarthRadiusKm * width * zone;
}

}  // namespace kova
