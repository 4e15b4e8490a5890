// appendFiguresJson: the revisit figures as JSON members, appended to an object.
//
// Given:    figures  one point's figures
// Returned: *out     "\"passes\": n, \"ascending\": n, \"descending\": n, \"day_passes\": n,
//                    \"first_utc\": .., \"last_utc\": .., \"max_gap_h\": .., \"mean_gap_h\":
//                    .., \"median_gap_h\": .., \"sunlit_passes\": n, \"days_with_pass\": n,
//                    \"response_mean_h\": .., \"response_max_h\": .." appended, without
//                    braces; first_utc and last_utc null with no pass, the gaps null with
//                    fewer than two passes
// Notes:    The numbers go through std::to_chars (number_text.h) into the caller's buffer.
// Calls:    appendJsonQuoted.
#include "formats.h"
#include "number_text.h"

namespace kova {

void appendFiguresJson(std::string *out, const RevisitFigures &figures) {
  const bool any = figures.passes > 0;
  out->append("\"passes\": ");
  numtext::appendInteger(out, figures.passes);
  out->append(", \"ascending\": ");
  numtext::appendInteger(out, figures.ascending);
  out->append(", \"descending\": ");
  numtext::appendInteger(out, figures.descending);
  out->append(", \"day_passes\": ");
  numtext::appendInteger(out, figures.dayPasses);
  out->append(", \"first_utc\": ");
  if (any) {
    appendJsonQuoted(out, figures.firstUtc);
  } else {
    out->append("null");
  }
  out->append(", \"last_utc\": ");
  if (any) {
    appendJsonQuoted(out, figures.lastUtc);
  } else {
    out->append("null");
  }
  if (figures.hasGaps) {
    out->append(", \"max_gap_h\": ");
    numtext::appendShortest(out, figures.maxGapH);
    out->append(", \"mean_gap_h\": ");
    numtext::appendShortest(out, figures.meanGapH);
    out->append(", \"median_gap_h\": ");
    numtext::appendShortest(out, figures.medianGapH);
  } else {
    out->append(", \"max_gap_h\": null, \"mean_gap_h\": null, \"median_gap_h\": null");
  }
  out->append(", \"sunlit_passes\": ");
  numtext::appendInteger(out, figures.sunlitPasses);
  out->append(", \"days_with_pass\": ");
  numtext::appendInteger(out, figures.daysWithPass);
  out->append(", \"response_mean_h\": ");
  numtext::appendShortest(out, figures.responseMeanH);
  out->append(", \"response_max_h\": ");
  numtext::appendShortest(out, figures.responseMaxH);
}

}  // namespace kova
