// pointMapFrame: the point map's canvas: the SVG's start, its styles, the title and subtitle, and the frame's clip path and background.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  the SVG from its XML declaration to the frame's background: the canvas (wider when a table names numbered tracks), the styles of the passes, labels, graticule and point, the swaths' shade (opacity 1/n of n passes, 0.07 down to 0.02), a white background, the title "KOVA passes START to STOP" and a subtitle saying what was searched and how the passes are shown, the clip path "frame" and the frame's background
// Calls:    nothing.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

std::string pointMapFrame(const PointMapLayout &layout) {
  const std::vector<MapPass> &passes = layout.passes;
  const double width = layout.width;
  const bool density = layout.density;
  const bool thin = layout.thin;
  const bool numbered = layout.numbered;
  const std::string &where = layout.where;
  const double radius = layout.radius;
  const double pointLon = layout.pointLon;
  const std::string &dates = layout.dates;
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
      width, kHeight, width, kHeight);
  svg +=
      "<style>\n"
      "  .ascending { stroke: #1f5fbf; fill: #1f5fbf; }\n"
      "  .descending { stroke: #d0561b; fill: #d0561b; }\n"
      "  .swath { stroke: none; }\n"
      "  .edge { fill: none; stroke-width: 0.7; stroke-opacity: 0.55; }\n"
      "  .track { fill: none; stroke-width: 1.6; }\n"
      "  .thin .track { stroke-width: 0.6; stroke-opacity: 0.6; }\n"
      "  .descending .track, .descending .edge, .key-descending { stroke-dasharray: 7 3; }\n"
      "  .thin.descending .track { stroke-dasharray: 4 2; }\n"
      "  .crossing { stroke: #ffffff; stroke-width: 0.8; }\n"
      "  .label { font-size: 9.5px; stroke: #ffffff; stroke-width: 2.6px; "
      "stroke-opacity: 0.85; paint-order: stroke; }\n"
      "  .label.ascending { fill: #174a96; }\n"
      "  .label.descending { fill: #a8420f; }\n"
      "  .grid { stroke: #b8b8b8; stroke-width: 0.6; fill: none; }\n"
      "  .gridlabel { fill: #555555; font-size: 11px; }\n"
      "  .circle { fill: none; stroke: #222222; stroke-width: 1.4; stroke-dasharray: 3 3; }\n"
      "  .point { fill: #d01010; stroke: #ffffff; stroke-width: 1.2; }\n"
      "  .passtable { font-size: 10px; fill: #222222; }\n"
      "</style>\n";
  // The swaths' shade thins as they multiply, so that the land stays in sight under many.
  svg += format("<style>.swath { fill-opacity: %.3f; }</style>\n",
                std::max(0.02, std::min(0.07, 1.0 / std::max<std::size_t>(1, passes.size()))));
  svg += format("<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", width,
                kHeight);

  // Title: what was searched, and how the passes are shown.
  const std::string count = format("%zu pass%s", passes.size(), passes.size() == 1 ? "" : "es");
  const std::string title = "KOVA passes " + dates;
  const std::string found =
      layout.band ? format(
                        "%s whose swath meets the band 24-37\u00B0N within 5\u00B0 of %s, in 20 km "
                        "steps up to %.0f km",
                        count.c_str(), degreeLabel(pointLon, false).c_str(), radius)
                  : format("%s within %.0f km of %s", count.c_str(), radius, where.c_str());
  std::string shown;
  if (density) {
    shown =
        format("more than %zu passes: shown as the density of their tracks", kMapDensityThreshold);
  } else if (thin) {
    shown =
        format("more than %zu passes: thin tracks, without swaths or labels", kMapThinThreshold);
  } else if (numbered) {
    shown = "tracks numbered as in the table";
  } else if (!layout.band) {
    shown = "labels: orbit, UT date and time of the crossing";
  }
  const std::string subtitle = shown.empty() ? found : found + "; " + shown;
  svg += format("<text x=\"%.0f\" y=\"26\" font-size=\"16px\" font-weight=\"bold\">%s</text>\n",
                kLeft, kmlXmlText(title).c_str());
  svg += format(
      "<text class=\"subtitle\" x=\"%.0f\" y=\"46\" font-size=\"11.5px\" "
      "fill=\"#333333\">%s</text>\n",
      kLeft, kmlXmlText(subtitle).c_str());

  svg += format(
      "<clipPath id=\"frame\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
      "height=\"%.1f\"/></clipPath>\n",
      kLeft, kTop, kFrame, kFrame);
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
      "fill=\"#f3f7fa\"/>\n",
      kLeft, kTop, kFrame, kFrame);
  return svg;
}

}  // namespace pointmap
}  // namespace kova
