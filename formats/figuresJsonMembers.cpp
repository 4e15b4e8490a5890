// figuresJsonMembers: the revisit figures as JSON members.
//
// Given:    figures  one point's figures
// Returned: (value)  "\"passes\": n, \"ascending\": n, \"descending\": n, \"day_passes\": n,
//                    \"first_utc\": .., \"last_utc\": .., \"max_gap_h\": .., \"mean_gap_h\":
//                    .., \"median_gap_h\": .." without braces; first_utc and last_utc null
//                    with no pass, the gaps null with fewer than two passes
#include "formats.h"

namespace kova {

std::string figuresJsonMembers(const RevisitFigures &figures) {
  const bool any = figures.passes > 0;
  std::string members = "\"passes\": " + std::to_string(figures.passes) +
                        ", \"ascending\": " + std::to_string(figures.ascending) +
                        ", \"descending\": " + std::to_string(figures.descending) +
                        ", \"day_passes\": " + std::to_string(figures.dayPasses) +
                        ", \"first_utc\": " + (any ? jsonQuoted(figures.firstUtc) : "null") +
                        ", \"last_utc\": " + (any ? jsonQuoted(figures.lastUtc) : "null");
  if (figures.hasGaps) {
    members += ", \"max_gap_h\": " + shortestReal(figures.maxGapH) +
               ", \"mean_gap_h\": " + shortestReal(figures.meanGapH) +
               ", \"median_gap_h\": " + shortestReal(figures.medianGapH);
  } else {
    members += ", \"max_gap_h\": null, \"mean_gap_h\": null, \"median_gap_h\": null";
  }
  members += ", \"sunlit_passes\": " + std::to_string(figures.sunlitPasses) +
             ", \"days_with_pass\": " + std::to_string(figures.daysWithPass) +
             ", \"response_mean_h\": " + shortestReal(figures.responseMeanH) +
             ", \"response_max_h\": " + shortestReal(figures.responseMaxH);
  return members;
}

}  // namespace kova
