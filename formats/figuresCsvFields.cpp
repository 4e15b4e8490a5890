// figuresCsvFields: the revisit figures as CSV fields.
//
// Given:    figures  one point's figures
// Returned: (value)  passes, ascending, descending, day_passes, first_utc, last_utc,
//                    max_gap_h, mean_gap_h, median_gap_h, comma-separated, without a line
//                    end; first_utc and last_utc empty with no pass, the gaps empty with
//                    fewer than two passes; hours in their shortest exact form
#include "formats.h"

namespace kova {

std::string figuresCsvFields(const RevisitFigures &figures) {
  std::string row = std::to_string(figures.passes) + "," + std::to_string(figures.ascending) + "," +
                    std::to_string(figures.descending) + "," + std::to_string(figures.dayPasses) +
                    "," + figures.firstUtc + "," + figures.lastUtc + ",";
  if (figures.hasGaps) {
    row += shortestReal(figures.maxGapH) + "," + shortestReal(figures.meanGapH) + "," +
           shortestReal(figures.medianGapH);
  } else {
    row += ",,";
  }
  row += "," + std::to_string(figures.sunlitPasses) + "," + std::to_string(figures.daysWithPass) +
         "," + shortestReal(figures.responseMeanH) + "," + shortestReal(figures.responseMaxH);
  return row;
}

}  // namespace kova
