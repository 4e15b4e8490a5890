// kova::finderReport: the report a program prints after its messages, from a Result.
//
// Given:    query   the query answered (its kind, point and dates, which the closing lines
//                   repeat)
//           result  its answer (the passes and the radius searched)
// Returned: the point search's report, or the band program's lines, exactly as the program
//           prints them (reportText), with the search's words for the enumerations.
// Calls:    reportText.
#include "kova_search.h"
#include "pass_search.h"

namespace kova {

std::string finderReport(const Query &query, const Result &result) {
  const bool band = query.kind == SearchKind::kBand;
  const PassWords &words = band ? kBandSearchWords : kPointSearchWords;
  std::vector<ReportLine> lines;
  lines.reserve(result.passes.size());
  for (const Pass &p : result.passes) {
    const char *segment = p.segment == Segment::kAscending ? words.ascending : words.descending;
    const char *direction =
        p.direction == Direction::kNone ? words.noDirection : directionName(p.direction);
    lines.push_back({p.orbit, p.rangeKm, segment, direction, p.utText, p.lmstText});
  }
  const ReportRun run = {result.radiusUsed,
                         query.latitude,
                         query.longitude,
                         {query.start.year, query.stop.year},
                         {query.start.month, query.stop.month},
                         {query.start.day, query.stop.day}};
  return reportText(band, lines, run);
}

}  // namespace kova
