// placeLabels: places labels so that no two overlap, each at the first of its candidate
// boxes that fits.
//
// Given:    candidates  for each label, its candidate boxes in order of preference, px
//           obstacles   boxes no label may overlap (the point and its name, the scale bar)
//           bounds      the box every label must lie within (the map frame)
// Returned: for each label, the index of the candidate chosen, or -1 when none fits.
// Notes:    Greedy, in the labels' order: a label keeps the first candidate that lies within
//           the bounds and overlaps no obstacle and no label placed before it. Boxes that
//           only touch do not overlap.
#include "maps.h"

namespace kova {

namespace {

bool overlaps(const LabelBox &a, const LabelBox &b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool within(const LabelBox &a, const LabelBox &b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

}  // namespace

std::vector<int> placeLabels(const std::vector<std::vector<LabelBox>> &candidates,
                             const std::vector<LabelBox> &obstacles, const LabelBox &bounds) {
  std::vector<int> chosen(candidates.size(), -1);
  std::vector<LabelBox> placed = obstacles;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    for (std::size_t c = 0; c < candidates[i].size(); ++c) {
      const LabelBox &box = candidates[i][c];
      if (!within(box, bounds)) continue;
      bool clear = true;
      for (const LabelBox &other : placed) {
        if (overlaps(box, other)) {
          clear = false;
          break;
        }
      }
      if (clear) {
        chosen[i] = static_cast<int>(c);
        placed.push_back(box);
        break;
      }
    }
  }
  return chosen;
}

}  // namespace kova
