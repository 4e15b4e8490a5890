// figuresCsvFields: the revisit figures as CSV fields.
//
// Given:    figures  one point's figures
// Returned: (value)  passes, ascending, descending, day_passes, first_utc, last_utc,
//                    max_gap_h, mean_gap_h, median_gap_h, comma-separated, without a line
//                    end; first_utc and last_utc empty with no pass, the gaps empty with
//                    fewer than two passes; hours in their shortest exact form
// Calls:    appendFiguresCsv.
#include "formats.h"

namespace kova {

std::string figuresCsvFields(const RevisitFigures &figures) {
  std::string row;
  appendFiguresCsv(&row, figures);
  return row;
}

}  // namespace kova
