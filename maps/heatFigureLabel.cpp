// heatFigureLabel: a heat map figure's name for a reader.
//
// Given:    figure  passes, day_passes, max_gap_h or mean_gap_h
// Returned: "passes", "passes in daylight", "longest gap between passes (h)" or "mean gap
//           between passes (h)"; any other name as it is.
#include "maps.h"

namespace kova {

std::string heatFigureLabel(MapFigure figure) {
  switch (figure) {
    case MapFigure::kPasses:
      return "passes";
    case MapFigure::kDayPasses:
      return "passes in daylight";
    case MapFigure::kMaxGapH:
      return "longest gap between passes (h)";
    case MapFigure::kMeanGapH:
      return "mean gap between passes (h)";
  }
  return mapFigureName(figure);
}

}  // namespace kova
