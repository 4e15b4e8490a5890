// figuresJsonMembers: the revisit figures as JSON members.
//
// Given:    figures  one point's figures
// Returned: (value)  "\"passes\": n, \"ascending\": n, \"descending\": n, \"day_passes\": n,
//                    \"first_utc\": .., \"last_utc\": .., \"max_gap_h\": .., \"mean_gap_h\":
//                    .., \"median_gap_h\": .." without braces; first_utc and last_utc null
//                    with no pass, the gaps null with fewer than two passes
// Calls:    appendFiguresJson.
#include "formats.h"

namespace kova {

std::string figuresJsonMembers(const RevisitFigures &figures) {
  std::string members;
  appendFiguresJson(&members, figures);
  return members;
}

}  // namespace kova
