// pointMapGraticule: the point map's graticule, labelled in degrees.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  the group class "graticule": lines of latitude and longitude across the frame at the smallest step of 0.5, 1, 2, 5, 10, 15, 30 or 45 degrees that keeps at most eight lines across, labelled along the left and bottom sides ("30.5°N", "80°W")
// Calls:    graticuleStep.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

namespace {

// The smallest graticule step that keeps at most eight lines across the span, degrees.
double graticuleStep(double span) {
  for (double step : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
    if (span / step <= 8.0) return step;
  }
  return 45.0;
}

}  // namespace

std::string pointMapGraticule(const PointMapLayout &layout) {
  const Projection &pr = layout.pr;
  std::string svg;
  svg += "<g class=\"graticule\">\n";
  const double latStep = graticuleStep(2.0 * pr.halfLat);
  for (double lat = std::ceil((pr.lat0 - pr.halfLat) / latStep) * latStep;
       lat <= pr.lat0 + pr.halfLat + 1e-9; lat += latStep) {
    if (lat < -90.0 || lat > 90.0) continue;
    const double y = pr.y(lat);
    svg += format("<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kLeft,
                  y, kLeft + kFrame, y);
    svg += format(
        "<text class=\"gridlabel\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s"
        "</text>\n",
        kLeft - 5.0, y + 4.0, degreeLabel(lat, true).c_str());
  }
  const double lonStep = graticuleStep(2.0 * pr.halfLon);
  for (double lon = std::ceil((pr.lon0 - pr.halfLon) / lonStep) * lonStep;
       lon <= pr.lon0 + pr.halfLon + 1e-9; lon += lonStep) {
    const double x = pr.x(lon);
    svg += format("<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x,
                  kTop, x, kTop + kFrame);
    svg += format(
        "<text class=\"gridlabel\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s"
        "</text>\n",
        x, kTop + kFrame + 16.0, degreeLabel(lon, false).c_str());
  }
  svg += "</g>\n";
  return svg;
}

}  // namespace pointmap
}  // namespace kova
