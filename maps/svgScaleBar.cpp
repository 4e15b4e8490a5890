// svgScaleBar: a distance scale bar in km.
//
// Given:    x, y      the bar's left end, px (the bar's baseline; the labels sit above it)
//           pxPerKm   the map's scale along the bar, px per km
//           maxWidth  the longest the bar may be, px
// Returned: <g class="scalebar" data-km="L">: a bar of L km (the longest 1, 2 or 5 times a
//           power of ten km that fits), alternately filled quarters (halves for 1, 2, 5
//           units of ten) with the labels "0", the middle and "L km", on a light box
//           (class "scalebox") that holds every label (labelTextWidth).
#include <cmath>
#include "map_text.h"
#include "maps.h"

namespace kova {

std::string svgScaleBar(double x, double y, double pxPerKm, double maxWidth) {
  if (!(pxPerKm > 0.0) || !(maxWidth > 0.0)) return "";
  const double maxKm = maxWidth / pxPerKm;
  double km = std::pow(10.0, std::floor(std::log10(maxKm)));
  if (5.0 * km <= maxKm)
    km *= 5.0;
  else if (2.0 * km <= maxKm)
    km *= 2.0;
  const double w = km * pxPerKm;
  const std::string kmText = maptext::format("%g", km);
  const std::string midText = maptext::format("%g", km / 2);
  std::string svg =
      maptext::format("<g class=\"scalebar\" data-km=\"%s\" font-size=\"10px\" fill=\"#222222\">\n",
                      kmText.c_str());
  // The box holds the labels: from left of the "0" to past the end of "L km".
  const double labelEnd = x + w - 3 + labelTextWidth(kmText + " km", 10.0);
  svg += maptext::format(
      "<rect class=\"scalebox\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"24\" "
      "fill=\"#ffffff\" fill-opacity=\"0.75\"/>\n",
      x - 6, y - 17, labelEnd + 4 - (x - 6));
  for (int q = 0; q < 4; ++q) {
    svg += maptext::format(
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"4\" "
        "fill=\"%s\" stroke=\"#222222\" stroke-width=\"0.6\"/>\n",
        x + q * w / 4, y, w / 4, q % 2 == 0 ? "#222222" : "#ffffff");
  }
  svg += maptext::format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">0</text>\n", x, y - 3);
  svg += maptext::format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>\n",
                         x + w / 2, y - 3, midText.c_str());
  svg += maptext::format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"start\">%s km</text>\n",
                         x + w - 3, y - 3, kmText.c_str());
  svg += "</g>\n";
  return svg;
}

}  // namespace kova
