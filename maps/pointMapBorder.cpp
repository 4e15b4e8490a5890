// pointMapBorder: the point map's scale bar and the frame's edge.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  a distance scale in km in the frame's lower left corner (true at the centre's latitude), and the frame's border
// Calls:    svgScaleBar.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

std::string pointMapBorder(const PointMapLayout &layout) {
  const Projection &pr = layout.pr;
  const double kmPerDeg = layout.kmPerDeg;
  std::string svg;
  svg += svgScaleBar(kLeft + 14.0, kTop + kFrame - 12.0, pr.pxPerDegLat / kmPerDeg, 180.0);
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
      "stroke=\"#333333\" stroke-width=\"1\"/>\n",
      kLeft, kTop, kFrame, kFrame);
  return svg;
}

}  // namespace pointmap
}  // namespace kova
