// writeCsv: the passes of a run as a CSV table (RFC 4180).
//
// Given:    result  the passes
//           out     the stream to write to
// Returned: nothing. A header row, then one row per pass in orbit order; every line ends
//           with CRLF, as the RFC has it (spreadsheets read it, and so do line-oriented
//           tools that strip the CR).
// Columns:  orbit        orbit number
//           range_km     the search's range step: the point lies within this many km of the
//                        ground track (20 km steps)
//           segment      ascending or descending
//           direction    NE, NW, SE or SW from the point to the ground track; empty within
//                        20 km
//           crossing_utc the crossing instant, YYYY-MM-DDThh:mm:ssZ, nearest second
//           crossing_tai the same instant in TAI seconds since 1993-01-01T00:00:00 UTC, every
//                        digit of the search's double (shortest exact form)
//           lmst         local mean solar time at the point, hh:mm:ss, nearest second
//           lon_max_lat  the orbit's maximum-latitude longitude, degrees, the search's single
//                        precision value (shortest exact form)
//           local_time   only with --tz (result.localTimes), the last column: the crossing
//                        in the zone's civil time with its offset, YYYY-MM-DDThh:mm:ss-05:00
// Notes:    No field can hold a comma, a quote or a line break (numbers, fixed words, and
//           times in fixed forms), so none is ever quoted; the many-point writers, whose site
//           names are the users' own, quote with csvQuoted.
// Calls:    shortestReal.
#include "planner.h"

void writeCsv(const SearchResult &result, std::FILE *out) {
  std::fputs("orbit,range_km,segment,direction,crossing_utc,crossing_tai,lmst,lon_max_lat", out);
  std::fputs(result.localTimes ? ",local_time\r\n" : "\r\n", out);
  for (const PassRecord &pass : result.passes) {
    const std::string row[] = {std::to_string(pass.pass.orbit),
                               std::to_string(pass.pass.rangeKm),
                               pass.ascending ? "ascending" : "descending",
                               pass.direction,
                               pass.crossingUtc,
                               shortestReal(pass.pass.crossingTai),
                               pass.lmst,
                               shortestReal(pass.pass.lonMaxLat)};
    std::string line;
    for (const std::string &field : row) {
      line += (line.empty() ? "" : ",") + field;
    }
    if (result.localTimes) line += "," + pass.localTime;
    std::fprintf(out, "%s\r\n", line.c_str());
  }
}
