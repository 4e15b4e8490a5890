// reportText: the report of a search, as both programs and overflights print it.
//
// Given:    band    the band program's lines instead of the finder's report
//           lines   the passes, in ascending orbit order, with the words and texts printed
//           run     the radius searched, the point and the dates the closing lines repeat
// Returned: the finder's report: a heading, one line per pass and the closing lines (the
//           count, the radius, the point, the dates as given); for the band, one line per
//           pass and one newline, with no heading and no closing lines.
// Notes:    A line is "\n  %5d    %7d    %s       %s       %s     %s" (orbit, range,
//           segment word, direction word, UT, local mean solar time).
// Calls:    formatText.
#include "pass_search.h"

std::string reportText(bool band, const std::vector<ReportLine> &lines, const ReportRun &run) {
  std::string text;
  if (!band) {
    text += "\n\n OVERFLIGHTS CALCULATED FOR KOVA/NDC ORBIT NUMBERS";
    text += "\n -------------------------------------------------\n";
    text += "\n  For    Ground Track";
    text += "\n Orbit      Range      In Orbit   Direction to   Approximate UT    Local Mean";
    text += "\n Number  (+/- 20 km)   Segment    Ground Track    Date & Time      Solar Time";
    text += "\n  -----    -------    ----------  ------------  ----------------   ----------";
  }
  for (const ReportLine &line : lines) {
    text += formatText("\n  %5d    %7d    %s       %s       %s     %s", line.orbit, line.rangeKm,
                       line.segment, line.direction, line.utText, line.lmstText);
  }
  if (band) {
    text += "\n";
    return text;
  }
  text += formatText("\n\n%d overflights were found within %.0f km of the selected",
                     static_cast<int>(lines.size()), static_cast<double>(run.radius));
  text += formatText("\nlocation at latitude = %f and longitude = %f",
                     static_cast<double>(run.latitude), static_cast<double>(run.longitude));
  text += formatText("\nfor the requested date range %d/%d/%d to %d/%d/%d.\n\n", run.months[0],
                     run.days[0], run.years[0], run.months[1], run.days[1], run.years[1]);
  return text;
}
