// heatFigureValue: the figure a region's heat map and KML cells are coloured by.
//
// Given:    figures  one point's revisit figures (revisitFigures)
//           figure   passes, day_passes, max_gap_h or mean_gap_h (--map-figure)
// Returned: (value)  the number of passes or of daylight passes, or the longest or mean gap
//                    between successive crossings, hours; NaN ("no value") for a gap figure
//                    with fewer than two passes
// Notes:    A cell with no pass has the value 0 for passes and day_passes: it was searched
//           and never seen, which the map must show as the low end of the scale, not as a
//           missing value.
#include <cmath>

#include "plan.h"

namespace kova {

double heatFigureValue(const RevisitFigures &figures, MapFigure figure) {
  switch (figure) {
    case MapFigure::kPasses:
      return static_cast<double>(figures.passes);
    case MapFigure::kDayPasses:
      return static_cast<double>(figures.dayPasses);
    case MapFigure::kMaxGapH:
      return figures.hasGaps ? figures.maxGapH : NAN;
    case MapFigure::kMeanGapH:
      return figures.hasGaps ? figures.meanGapH : NAN;
  }
  return NAN;
}

}  // namespace kova
