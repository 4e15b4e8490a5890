// passCsvFields: the CSV columns of one pass, the same for a point and for a site.
//
// Given:    pass       the pass and its texts
//           localTime  whether the run has a time zone (--tz)
// Returned: (value) orbit, range_km, segment, direction, crossing_utc, crossing_tai, lmst,
//                   lon_max_lat, and with localTime local_time, comma-separated, without a
//                   line end (shortest exact reals; the direction empty within 20 km)
// Calls:    shortestReal, kova::directionName.
#include "formats.h"

namespace kova {

std::string passCsvFields(const PassRecord &pass, bool localTime) {
  const kova::Pass &p = pass.pass;
  std::string row = std::to_string(p.orbit);
  row += ',';
  row += std::to_string(p.rangeKm);
  row += p.segment == kova::Segment::kAscending ? ",ascending," : ",descending,";
  row += std::string(kova::directionName(p.direction));
  row += ',';
  row += pass.crossingUtc;
  row += ',';
  row += shortestReal(p.crossingTai);
  row += ',';
  row += pass.lmst;
  row += ',';
  row += shortestReal(p.lonMaxLat);
  if (localTime) {
    row += ',';
    row += pass.localTime;
  }
  row += ',';
  row += sunElevationText(pass.sunElevationDeg);
  return row;
}

}  // namespace kova
