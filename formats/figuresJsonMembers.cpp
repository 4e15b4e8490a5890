// figuresJsonMembers: the revisit figures as JSON members.
//
// Given:    figures  one point's figures
// Returned: (value)  "\"passes\": n, \"ascending\": n, \"descending\": n, \"day_passes\": n,
//                    \"first_utc\": .., \"last_utc\": .., \"max_gap_h\": .., \"mean_gap_h\":
//                    .., \"median_gap_h\": .." without braces; first_utc and last_utc null
//                    with no pass, the gaps null with fewer than two passes. With
//                    geojson each real (the gaps, the response times) is written as
//                    geojsonReal writes it, never without its decimal point, so that GIS
//                    readers type the column as real whatever its values.
#include "formats.h"

namespace kova {

std::string figuresJsonMembers(const RevisitFigures &figures, bool geojson) {
  const auto real = [geojson](double value) {
    return geojson ? geojsonReal(shortestReal(value)) : shortestReal(value);
  };
  const bool any = figures.passes > 0;
  std::string members = "\"passes\": " + std::to_string(figures.passes) +
                        ", \"ascending\": " + std::to_string(figures.ascending) +
                        ", \"descending\": " + std::to_string(figures.descending) +
                        ", \"day_passes\": " + std::to_string(figures.dayPasses) +
                        ", \"first_utc\": " + (any ? jsonQuoted(figures.firstUtc) : "null") +
                        ", \"last_utc\": " + (any ? jsonQuoted(figures.lastUtc) : "null");
  if (figures.hasGaps) {
    members += ", \"max_gap_h\": " + real(figures.maxGapH) +
               ", \"mean_gap_h\": " + real(figures.meanGapH) +
               ", \"median_gap_h\": " + real(figures.medianGapH);
  } else {
    members += ", \"max_gap_h\": null, \"mean_gap_h\": null, \"median_gap_h\": null";
  }
  members += ", \"sunlit_passes\": " + std::to_string(figures.sunlitPasses) +
             ", \"days_with_pass\": " + std::to_string(figures.daysWithPass) +
             ", \"response_mean_h\": " + real(figures.responseMeanH) +
             ", \"response_max_h\": " + real(figures.responseMaxH);
  return members;
}

}  // namespace kova
