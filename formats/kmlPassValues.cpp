// kmlPassValues: one pass's values of the typed KML fields (kmlPassFields).
//
// Given:    pass    the pass
//           lean    the short record of a document of many passes (kmlPassPlacemark's
//                   trackOnly)
// Returned: (value) the pass's value of each field of kmlPassFields, in that order: none for
//                   an empty direction (within 20 km of the track) and a sun elevation not
//                   computed. lean: orbit, range_km, segment and direction only (Notes 1).
// Notes:    1. The short record leaves out the crossing, which the placemark's TimeStamp and
//              name hold (OGR reads the TimeStamp as a typed DateTime), and the fields a
//              globe view of many passes can do without; the csv, json and geojson outputs
//              carry every field of every pass.
//           2. The maximum-latitude longitude is single precision: its value is the double
//              of the float's shortest text, as the csv writes it (-46.645, not
//              -46.64500045776367).
//           Calls: shortestReal.
#include <cmath>
#include <cstdlib>

#include "formats.h"

namespace kova {

std::vector<KmlFieldValue> kmlPassValues(const MapPass &pass, bool lean) {
  std::vector<KmlFieldValue> values(kmlPassFields().size());
  values[0] = pass.orbit;
  values[1] = pass.rangeKm;
  values[2] = std::string(pass.ascending ? "ascending" : "descending");
  if (!pass.direction.empty()) values[3] = pass.direction;
  if (lean) return values;
  values[4] = pass.crossingUtc;
  values[5] = pass.crossingTai;
  values[6] = pass.lmst;
  values[7] = std::strtod(shortestReal(pass.lonMaxLat).c_str(), nullptr);
  if (!std::isnan(pass.sunElevationDeg)) values[8] = pass.sunElevationDeg;
  return values;
}

}  // namespace kova
