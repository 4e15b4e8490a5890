// appendFiguresCsv: the revisit figures as CSV fields, appended to a row.
//
// Given:    figures  one point's figures
// Returned: *out     passes, ascending, descending, day_passes, first_utc, last_utc,
//                    max_gap_h, mean_gap_h, median_gap_h, sunlit_passes, days_with_pass,
//                    response_mean_h, response_max_h, comma-separated, appended without a
//                    line end; first_utc and last_utc empty with no pass, the gaps empty
//                    with fewer than two passes; hours in their shortest exact form
// Notes:    A region run writes one such row per cell, into the cell's one buffer.
// Calls:    appendFigureFields.
#include "formats.h"

namespace kova {

void appendFiguresCsv(std::string *out, const RevisitFigures &figures) {
  appendFigureFields(out, figures, FiguresSpelling::kCsv);
}

}  // namespace kova
