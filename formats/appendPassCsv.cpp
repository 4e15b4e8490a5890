// appendPassCsv: the CSV columns of one pass, appended to a row or a chunk.
//
// Given:    pass       the pass and its texts
//           localTime  whether the run has a time zone (--tz)
// Returned: *out       orbit, range_km, segment, direction, crossing_utc, crossing_tai, lmst,
//                      lon_max_lat, with localTime local_time, and sun_elevation_deg,
//                      comma-separated, appended without a line end (shortest exact reals;
//                      the direction empty within 20 km)
// Notes:    The writers of many passes (a point's table, a sites run) append every row to
//           one buffer per chunk; the numbers go through std::to_chars (number_text.h).
// Calls:    kova::directionName, sunElevationText.
#include "formats.h"
#include "number_text.h"

namespace kova {

void appendPassCsv(std::string *out, const PassRecord &pass, bool localTime) {
  const kova::Pass &p = pass.pass;
  numtext::appendInteger(out, p.orbit);
  out->push_back(',');
  numtext::appendInteger(out, p.rangeKm);
  out->append(p.segment == kova::Segment::kAscending ? ",ascending," : ",descending,");
  out->append(kova::directionName(p.direction));
  out->push_back(',');
  out->append(pass.crossingUtc);
  out->push_back(',');
  numtext::appendShortest(out, p.crossingTai);
  out->push_back(',');
  out->append(pass.lmst);
  out->push_back(',');
  numtext::appendShortest(out, p.lonMaxLat);
  if (localTime) {
    out->push_back(',');
    out->append(pass.localTime);
  }
  out->push_back(',');
  out->append(sunElevationText(pass.sunElevationDeg));
}

}  // namespace kova
