// pointMapLegend: the point map's legend.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  the group class "legend": the density's logarithmic scale with its ticks (with many passes) or the keys of ascending and descending passes and of the swath, the search circle (or the band's box) and the point, where the land comes from, and the swath model's parameters the tracks are drawn with
// Calls:    viridisColour, shortestReal.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

std::string pointMapLegend(const PointMapLayout &layout) {
  const std::vector<MapPass> &passes = layout.passes;
  const bool density = layout.density;
  const bool thin = layout.thin;
  const double radius = layout.radius;
  const std::string &where = layout.where;
  const SwathModel &model = layout.model;
  std::string svg;
  const double ly = kTop + kFrame + 42.0;
  svg += "<g class=\"legend\" font-size=\"11px\">\n";
  if (density) {
    for (int k = 0; k < 40; ++k) {
      svg += format("<rect x=\"%.1f\" y=\"%.0f\" width=\"5.2\" height=\"10\" fill=\"%s\"/>\n",
                    kLeft + k * 5.0, ly - 5, viridisColour(k / 39.0).c_str());
    }
    // The scale is logarithmic (pointMapPasses): ticks at 1, the geometric middle and the
    // most, where their colours are.
    const std::size_t most = std::max<std::size_t>(layout.grid.max, 1);
    const std::size_t middle =
        static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(most))));
    for (std::size_t tick : {std::size_t{1}, middle, most}) {
      if (tick == middle && (middle <= 1 || middle >= most)) continue;
      const double t =
          most > 1 ? std::log(static_cast<double>(tick)) / std::log(static_cast<double>(most))
                   : 0.0;
      svg += format(
          "<text class=\"tick\" x=\"%.1f\" y=\"%.0f\" font-size=\"9px\" "
          "text-anchor=\"middle\">%zu</text>\n",
          kLeft + t * 200.0, ly + 15, tick);
    }
    svg += format(
        "<text x=\"%.0f\" y=\"%.0f\">1 to %zu tracks crossing an 8 px cell, logarithmic "
        "scale (%zu passes)</text>\n",
        kLeft + 210, ly + 4, layout.grid.max, passes.size());
  } else {
    svg += format(
        "<line class=\"ascending track\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" "
        "y2=\"%.0f\" stroke-width=\"1.6\"/>\n",
        kLeft, ly, kLeft + 30, ly);
    svg += format("<text x=\"%.0f\" y=\"%.0f\">ascending pass</text>\n", kLeft + 36, ly + 4);
    svg += format(
        "<line class=\"descending track key-descending\" x1=\"%.0f\" y1=\"%.0f\" "
        "x2=\"%.0f\" y2=\"%.0f\" stroke-width=\"1.6\"/>\n",
        kLeft + 150, ly, kLeft + 180, ly);
    svg += format("<text x=\"%.0f\" y=\"%.0f\">descending pass</text>\n", kLeft + 186, ly + 4);
    if (!thin) {
      svg += format(
          "<rect x=\"%.0f\" y=\"%.0f\" width=\"30\" height=\"10\" fill=\"#1f5fbf\" "
          "fill-opacity=\"0.15\" stroke=\"#1f5fbf\" stroke-opacity=\"0.55\" "
          "stroke-width=\"0.7\"/>\n",
          kLeft + 310, ly - 5);
      svg += format("<text x=\"%.0f\" y=\"%.0f\">swath to the reported range</text>\n", kLeft + 346,
                    ly + 4);
    }
  }
  svg += format("<line class=\"circle\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\"/>\n", kLeft,
                ly + 22, kLeft + 30, ly + 22);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">%s</text>\n", kLeft + 36, ly + 26,
                layout.band ? "band searched (24-37\u00B0N, 5\u00B0 either side)"
                            : format("search radius %.0f km", radius).c_str());
  svg +=
      format("<circle class=\"point\" cx=\"%.0f\" cy=\"%.0f\" r=\"4.5\"/>\n", kLeft + 315, ly + 22);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">the point %s</text>\n", kLeft + 326, ly + 26,
                kmlXmlText(where).c_str());
  svg += format("<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">%s</text>\n", kLeft, ly + 48,
                density || thin
                    ? "Land: Natural Earth (public domain). Every pass: --format csv or kml."
                    : format("Dot on a track: where it crosses the %s meridian, at the "
                             "labelled time (UTC). Land: Natural Earth.",
                             layout.band ? "given longitude's" : "point's")
                          .c_str());
  svg += format(
      "<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">Tracks from the swath model: "
      "inclination %s\u00B0, period %s s, Earth rate %s\u00B0/s, precession "
      "%s\u00B0 per orbit.</text>\n",
      kLeft, ly + 64, shortestReal(model.inclination).c_str(), shortestReal(model.period).c_str(),
      shortestReal(model.earthRate).c_str(), shortestReal(model.precession).c_str());
  svg += "</g>\n";
  return svg;
}

}  // namespace pointmap
}  // namespace kova
