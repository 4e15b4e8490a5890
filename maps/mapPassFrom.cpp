// mapPassFrom: one pass of the search as the maps and the KML draw it.
//
// Given:    pass  a pass of a run (kova::runPlan: its record and the full-precision fields)
// Returned: the pass's orbit, range, segment, direction, crossing instant (UTC text and
//           TaiSeconds), local mean solar time, the report's UT text and the orbit's
//           maximum-latitude longitude, and the sun's elevation at the point.
// Notes:    The one place where the maps read the search's per-pass record.
#include "maps.h"

namespace kova {

MapPass mapPassFrom(const PassRecord &pass) {
  MapPass out;
  out.orbit = pass.pass.orbit;
  out.rangeKm = pass.pass.rangeKm;
  out.ascending = pass.ascending;
  out.direction = pass.direction;
  out.crossingUtc = pass.crossingUtc;
  out.crossingTai = pass.pass.crossingTai;
  out.lmst = pass.lmst;
  out.reportUt = pass.pass.utText;
  out.lonMaxLat = pass.pass.lonMaxLat;
  out.sunElevationDeg = pass.sunElevationDeg;
  return out;
}

}  // namespace kova
