// appendFiguresCsv: the revisit figures as CSV fields, appended to a row.
//
// Given:    figures  one point's figures
// Returned: *out     passes, ascending, descending, day_passes, first_utc, last_utc,
//                    max_gap_h, mean_gap_h, median_gap_h, sunlit_passes, days_with_pass,
//                    response_mean_h, response_max_h, comma-separated, appended without a
//                    line end; first_utc and last_utc empty with no pass, the gaps empty
//                    with fewer than two passes; hours in their shortest exact form
// Notes:    A region run writes one such row per cell; the numbers go through
//           std::to_chars (number_text.h) into the cell's one buffer.
// Calls:    nothing.
#include "formats.h"
#include "number_text.h"

namespace kova {

void appendFiguresCsv(std::string *out, const RevisitFigures &figures) {
  numtext::appendInteger(out, figures.passes);
  out->push_back(',');
  numtext::appendInteger(out, figures.ascending);
  out->push_back(',');
  numtext::appendInteger(out, figures.descending);
  out->push_back(',');
  numtext::appendInteger(out, figures.dayPasses);
  out->push_back(',');
  out->append(figures.firstUtc);
  out->push_back(',');
  out->append(figures.lastUtc);
  out->push_back(',');
  if (figures.hasGaps) {
    numtext::appendShortest(out, figures.maxGapH);
    out->push_back(',');
    numtext::appendShortest(out, figures.meanGapH);
    out->push_back(',');
    numtext::appendShortest(out, figures.medianGapH);
  } else {
    out->append(",,");
  }
  out->push_back(',');
  numtext::appendInteger(out, figures.sunlitPasses);
  out->push_back(',');
  numtext::appendInteger(out, figures.daysWithPass);
  out->push_back(',');
  numtext::appendShortest(out, figures.responseMeanH);
  out->push_back(',');
  numtext::appendShortest(out, figures.responseMaxH);
}

}  // namespace kova
