// pointCsv: the passes of a point run as a CSV table (RFC 4180).
//
// Given:    request  the run (its time zone: the local_time column)
//           point    the passes
// Returned: (value)  a header row, then one row per pass in orbit order; every line ends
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
//           local_time   only with --tz, the last column: the crossing
//                        in the zone's civil time with its offset, YYYY-MM-DDThh:mm:ss-05:00
// Notes:    No field can hold a comma, a quote or a line break (numbers, fixed words, and
//           times in fixed forms), so none is ever quoted; the many-point writers, whose site
//           names are the users' own, quote with csvQuoted.
// Calls:    appendPassCsv.
#include "formats.h"

namespace kova {

std::string pointCsv(const kova::PlanRequest &request, const kova::PlanPoint &point) {
  const bool localTimes = request.timeZone.has_value();
  std::string csv = "orbit,range_km,segment,direction,crossing_utc,crossing_tai,lmst,lon_max_lat";
  csv += localTimes ? ",local_time,sun_elevation_deg\r\n" : ",sun_elevation_deg\r\n";
  csv.reserve(csv.size() + 128 * point.passes.size());
  for (const PassRecord &pass : point.passes) {
    appendPassCsv(&csv, pass, localTimes);
    csv += "\r\n";
  }
  return csv;
}

}  // namespace kova
