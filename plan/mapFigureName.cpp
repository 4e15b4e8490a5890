// kova::mapFigureName: the name of a map figure, as the command line's --map-figure takes it.
//
// Given:    figure  a MapFigure
// Returned: (function) "passes", "day_passes", "max_gap_h" or "mean_gap_h"
// Calls:    nothing.
#include "plan.h"

namespace kova {

const char *mapFigureName(MapFigure figure) {
  switch (figure) {
    case MapFigure::kPasses:
      return "passes";
    case MapFigure::kDayPasses:
      return "day_passes";
    case MapFigure::kMaxGapH:
      return "max_gap_h";
    case MapFigure::kMeanGapH:
      return "mean_gap_h";
  }
  return "passes";
}

}  // namespace kova
