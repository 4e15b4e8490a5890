// writeTextReport: the finder's report of a run, or the band program's lines, on standard
// output, byte for byte as locatePasses and locateBandPasses print them.
//
// Given:    options  the run's dates, point and search
//           result   the search's list and the radius it used
// Returned: nothing. Point search: the header, one line per record and the summary with
//           the radius used, the point as the search received it and the dates. Band
//           search: one line per record, then one newline, with no header or summary.
// Notes:    The formats are the finder's own ("\n  %5d    %7d    %s       %s       %s     %s"
//           for a record); the notices and warnings that the finder prints before the
//           report were already printed by the run on the same stream, in the same order.
#include "planner.h"

void writeTextReport(const PlannerOptions &options, const SearchResult &result) {
  if (!options.band) {
    std::printf("\n\n OVERFLIGHTS CALCULATED FOR KOVA/NDC ORBIT NUMBERS");
    std::printf("\n -------------------------------------------------\n");
    std::printf("\n  For    Ground Track");
    std::printf("\n Orbit      Range      In Orbit   Direction to   Approximate UT    Local Mean");
    std::printf("\n Number  (+/- 20 km)   Segment    Ground Track    Date & Time      Solar Time");
    std::printf("\n  -----    -------    ----------  ------------  ----------------   ----------");
  }
  int count = 0;
  for (const OverflightRecord *r = result.head; r != nullptr; r = r->next) {
    std::printf("\n  %5d    %7d    %s       %s       %s     %s", r->orbit, r->rangeKm, r->segment,
                r->direction, r->utText, r->lmstText);
    ++count;
  }
  if (options.band) {
    std::printf("\n");
    return;
  }
  std::printf("\n\n%d overflights were found within %.0f km of the selected", count,
              static_cast<double>(result.radiusUsed));
  std::printf("\nlocation at latitude = %f and longitude = %f",
              static_cast<double>(options.latitude), static_cast<double>(options.longitude));
  std::printf("\nfor the requested date range %d/%d/%d to %d/%d/%d.\n\n", options.start.month,
              options.start.day, options.start.year, options.stop.month, options.stop.day,
              options.stop.year);
}
