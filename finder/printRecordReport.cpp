// printRecordReport: the report of a program's list of records, on standard output.
//
// Given:    band   the band program's lines instead of the finder's report
//           head   the search's list of records, ascending orbit order
//           run    the run: the radius the search used, the point, the dates (months
//                  0-based, as findSearchOrbits left them)
// Returned: nothing; reportText's text is written on standard output.
// Calls:    reportText.
#include <cstdio>
#include <vector>

#include "finder.h"

void printRecordReport(bool band, const OverflightRecord *head, const SearchRequest &run) {
  std::vector<ReportLine> lines;
  for (const OverflightRecord *r = head; r != nullptr; r = r->next) {
    lines.push_back({r->orbit, r->rangeKm, r->segment, r->direction, r->utText, r->lmstText});
  }
  const ReportRun closing = {run.radius,
                             run.latitude,
                             run.longitude,
                             {run.years[0], run.years[1]},
                             {run.months[0] + 1, run.months[1] + 1},
                             {run.days[0], run.days[1]}};
  std::fputs(reportText(band, lines, closing).c_str(), stdout);
}
