// appendFiguresJson: the revisit figures as JSON members, appended to an object.
//
// Given:    figures  one point's figures
// Returned: *out     "\"passes\": n, \"ascending\": n, \"descending\": n, \"day_passes\": n,
//                    \"first_utc\": .., \"last_utc\": .., \"max_gap_h\": .., \"mean_gap_h\":
//                    .., \"median_gap_h\": .., \"sunlit_passes\": n, \"days_with_pass\": n,
//                    \"response_mean_h\": .., \"response_max_h\": .." appended, without
//                    braces; first_utc and last_utc null with no pass, the gaps null with
//                    fewer than two passes
// Calls:    appendFigureFields.
#include "formats.h"

namespace kova {

void appendFiguresJson(std::string *out, const RevisitFigures &figures) {
  appendFigureFields(out, figures, FiguresSpelling::kJson);
}

}  // namespace kova
