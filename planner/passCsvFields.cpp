// passCsvFields: the single-point CSV columns of one pass.
//
// Given:    pass    the pass and its texts
// Returned: (value) orbit, range_km, segment, direction, crossing_utc, crossing_tai, lmst,
//                   lon_max_lat, comma-separated, without a line end: the columns and the
//                   forms of the single-point CSV (shortest exact reals; the direction
//                   empty within 20 km)
#include "sites.h"

std::string passCsvFields(const PassRecord &pass) {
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
  return row;
}
