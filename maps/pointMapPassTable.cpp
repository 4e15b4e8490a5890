// pointMapPassTable: the table beside the point map that names numbered tracks.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  when the labels could not all be placed (the tracks numbered), the group class "passtable": a row per pass (class "row ascending" or "row descending", data-number, data-orbit, data-time) with its number, orbit and crossing time (UTC); else nothing
// Calls:    nothing.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

std::string pointMapPassTable(const PointMapLayout &layout) {
  const std::vector<MapPass> &passes = layout.passes;
  const bool numbered = layout.numbered;
  std::string svg;
  if (numbered) {
    const double tx = kLeft + kFrame + 22.0;
    const double rowHeight = std::min(12.0, (kHeight - kTop - 24.0) / (passes.size() + 1.0));
    svg +=
        format("<g class=\"passtable\" font-size=\"%.1fpx\">\n", std::min(10.0, rowHeight - 1.5));
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">#</text>"
        "<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">orbit</text>"
        "<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">crossing (UTC)</text>\n",
        tx, kTop + 8.0, tx + 30.0, kTop + 8.0, tx + 80.0, kTop + 8.0);
    for (std::size_t i = 0; i < passes.size(); ++i) {
      const double y = kTop + 8.0 + rowHeight * (i + 1);
      svg += format(
          "<g class=\"row %s\" data-number=\"%zu\" data-orbit=\"%d\" "
          "data-time=\"%s\"><text x=\"%.1f\" y=\"%.1f\" class=\"label-number %s\" "
          "stroke=\"none\">%zu</text><text x=\"%.1f\" y=\"%.1f\" stroke=\"none\" "
          "fill=\"#222222\">%d</text><text x=\"%.1f\" y=\"%.1f\" stroke=\"none\" "
          "fill=\"#222222\">%s</text></g>\n",
          passes[i].ascending ? "ascending" : "descending", i + 1, passes[i].orbit,
          passes[i].crossingUtc.c_str(), tx, y, passes[i].ascending ? "ascending" : "descending",
          i + 1, tx + 30.0, y, passes[i].orbit, tx + 80.0, y, passes[i].crossingUtc.c_str());
    }
    svg += "</g>\n";
  }
  return svg;
}

}  // namespace pointmap
}  // namespace kova
