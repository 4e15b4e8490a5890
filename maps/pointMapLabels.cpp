// pointMapLabels: the point map's labels, each in the box placeLabels gave it.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  the group class "labels": for each placed label a text (class "label ascending" or "label descending"; data-orbit the orbit, data-number its number or 0, data-box "x y w h", px, the box it occupies) holding the orbit and the UT date and time of the crossing, or the track's number; nothing when no label is placed
// Calls:    labelText.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

namespace {

std::string labelText(const LabelBox &box, const std::string &cls, const std::string &text,
                      int orbit, int number) {
  return format(
      "<text class=\"label %s\" x=\"%.1f\" y=\"%.1f\" data-orbit=\"%d\" "
      "data-number=\"%d\" data-box=\"%.1f %.1f %.1f %.1f\">%s</text>\n",
      cls.c_str(), box.x + 0.5, box.y + kLabelHeight - 3.0, orbit, number, box.x, box.y, box.w,
      box.h, kmlXmlText(text).c_str());
}

}  // namespace

std::string pointMapLabels(const PointMapLayout &layout) {
  const std::vector<MapPass> &passes = layout.passes;
  const std::vector<int> &chosen = layout.chosen;
  const std::vector<std::vector<LabelBox>> &candidates = layout.candidates;
  const std::vector<std::string> &texts = layout.texts;
  const bool numbered = layout.numbered;
  std::string svg;
  if (!chosen.empty()) {
    svg += "<g class=\"labels\">\n";
    for (std::size_t i = 0; i < passes.size(); ++i) {
      if (chosen[i] < 0) continue;
      svg += labelText(candidates[i][static_cast<std::size_t>(chosen[i])],
                       passes[i].ascending ? "ascending" : "descending", texts[i], passes[i].orbit,
                       numbered ? static_cast<int>(i + 1) : 0);
    }
    svg += "</g>\n";
  }
  return svg;
}

}  // namespace pointmap
}  // namespace kova
