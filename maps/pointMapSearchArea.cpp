// pointMapSearchArea: what the point map's run searched: the search circle or the band's box, and the point with its name.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  the circle of the radius searched round the point (a polygon every 2 degrees of bearing on the sphere), or the band's box 24 .. 37 degrees north within 5 degrees of the point's longitude; the point, its name in degrees, and "No passes found" when there are none
// Calls:    pointList, maptext::destination.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

std::string pointMapSearchArea(const PointMapLayout &layout) {
  const Projection &pr = layout.pr;
  const std::vector<MapPass> &passes = layout.passes;
  const double radius = layout.radius;
  const double pointLat = layout.pointLat;
  const double pointLon = layout.pointLon;
  const double kmPerDeg = layout.kmPerDeg;
  const std::string &where = layout.where;
  const double px = layout.px;
  const double py = layout.py;
  std::string svg;
  if (layout.band) {
    const std::vector<GeoPoint> box = {{kBandMinLat, pointLon - kBandHalfWidth},
                                       {kBandMinLat, pointLon + kBandHalfWidth},
                                       {kBandMaxLat, pointLon + kBandHalfWidth},
                                       {kBandMaxLat, pointLon - kBandHalfWidth}};
    svg += "<polygon class=\"circle\" points=\"" + pointList(pr, box) + "\"/>\n";
  } else {
    std::vector<GeoPoint> circle;
    for (int b = 0; b < 360; b += 2) {
      const maptext::LatLon p = maptext::destination(pointLat, pointLon, radius / kmPerDeg, b);
      circle.push_back({p.lat, p.lon});
    }
    svg += "<polygon class=\"circle\" points=\"" + pointList(pr, circle) + "\"/>\n";
  }
  svg += format("<circle class=\"point\" cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\"/>\n", px, py);
  svg += format(
      "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11px\" font-weight=\"bold\" "
      "fill=\"#d01010\">%s</text>\n",
      px + 8.0, py - 7.0, kmlXmlText(where).c_str());
  if (passes.empty()) {
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" font-size=\"16px\" text-anchor=\"middle\" "
        "fill=\"#444444\">No passes found</text>\n",
        kLeft + kFrame / 2, kTop + kFrame / 4);
  }
  return svg;
}

}  // namespace pointmap
}  // namespace kova
