// setGapFigures: a point's gap figures among its revisit figures.
//
// Given:    crossings  the crossing instants of the point's passes, TaiSeconds, any order
//                      (overwritten: the caller's scratch)
// Returned: *figures   hasGaps, maxGapH, meanGapH, medianGapH as kova::gapHours gives them;
//                      with fewer than two crossings hasGaps false and the three untouched
// Calls:    kova::gapHours.
#include "plan.h"

namespace kova {

void setGapFigures(std::vector<double> *crossings, RevisitFigures *figures) {
  const GapHours gaps = gapHours(crossings);
  figures->hasGaps = gaps.hasGaps;
  if (!gaps.hasGaps) return;
  figures->maxGapH = gaps.maxGapH;
  figures->meanGapH = gaps.meanGapH;
  figures->medianGapH = gaps.medianGapH;
}

}  // namespace kova
