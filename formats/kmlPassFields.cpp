// kmlPassFields: the typed KML fields of a pass.
//
// Given:    nothing
// Returned: (value) the fields of the Schema "pass" (kKmlPassSchema), by the CSV's
//           column names: orbit (int), range_km (int), segment, direction (strings),
//           crossing_utc (string, ISO 8601), crossing_tai (double, seconds since
//           1993-01-01 TAI), lmst (string, hh:mm:ss), lon_max_lat (double, degrees),
//           sun_elevation_deg (double, degrees).
// Notes:    The values of a pass are kmlPassValues'; the Schema is written once per document
//           (kmlDocumentStart) and each pass's SchemaData names it.
//           Calls: none.
#include "formats.h"

namespace kova {

const std::vector<KmlField> &kmlPassFields() {
  static const std::vector<KmlField> fields = {
      {"orbit", KmlFieldType::kInt, "Orbit"},
      {"range_km", KmlFieldType::kInt, "Within (km) of the ground track"},
      {"segment", KmlFieldType::kString, "Segment"},
      {"direction", KmlFieldType::kString, "Direction of the track from the point"},
      {"crossing_utc", KmlFieldType::kString, "Crossing (UTC)"},
      {"crossing_tai", KmlFieldType::kDouble, "Crossing (TAI s since 1993-01-01)"},
      {"lmst", KmlFieldType::kString, "Local mean solar time"},
      {"lon_max_lat", KmlFieldType::kDouble, "Maximum-latitude longitude (deg)"},
      {"sun_elevation_deg", KmlFieldType::kDouble, "Sun elevation (deg)"},
  };
  return fields;
}

}  // namespace kova
