// kmlCellFields: the typed KML fields of a region's cell.
//
// Given:    nothing
// Returned: (value) the fields of the Schema "cell" (kKmlCellSchema): lat, lon (double,
//                   degrees: the cell's centre, as the region's csv has it), figure (string:
//                   the --map-figure's name, passes, day_passes, max_gap_h or mean_gap_h) and
//                   value (double: the figure's value; none when the cell has none)
// Notes:    Each cell's SchemaData (kmlCellPlacemark) names the Schema, which the region's
//           document writes once (kmlDocumentStart).
//           Calls: none.
#include "formats.h"

namespace kova {

const std::vector<KmlField> &kmlCellFields() {
  static const std::vector<KmlField> fields = {
      {"lat", KmlFieldType::kDouble, "Latitude of the centre (deg)"},
      {"lon", KmlFieldType::kDouble, "Longitude of the centre (deg)"},
      {"figure", KmlFieldType::kString, "Figure"},
      {"value", KmlFieldType::kDouble, "Value"},
  };
  return fields;
}

}  // namespace kova
