// passCsvFields: the CSV columns of one pass, the same for a point and for a site.
//
// Given:    pass       the pass and its texts
//           localTime  whether the run has a time zone (--tz)
// Returned: (value) orbit, range_km, segment, direction, crossing_utc, crossing_tai, lmst,
//                   lon_max_lat, and with localTime local_time, comma-separated, without a
//                   line end (shortest exact reals; the direction empty within 20 km)
// Calls:    appendPassCsv.
#include "formats.h"

namespace kova {

std::string passCsvFields(const PassRecord &pass, bool localTime) {
  std::string row;
  appendPassCsv(&row, pass, localTime);
  return row;
}

}  // namespace kova
