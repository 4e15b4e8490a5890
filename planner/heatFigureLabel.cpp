// heatFigureLabel: a heat map figure's name for a reader.
//
// Given:    figure  passes, day_passes, max_gap_h or mean_gap_h
// Returned: "passes", "passes in daylight", "longest gap between passes (h)" or "mean gap
//           between passes (h)"; any other name as it is.
#include "maps.h"

std::string heatFigureLabel(const std::string &figure) {
  if (figure == "passes") return "passes";
  if (figure == "day_passes") return "passes in daylight";
  if (figure == "max_gap_h") return "longest gap between passes (h)";
  if (figure == "mean_gap_h") return "mean gap between passes (h)";
  return figure;
}
