// kmlSchemaData: one placemark's typed field values as KML ExtendedData.
//
// Given:    id       the schema's id (kmlSchema)
//           fields   the schema's fields, in order
//           values   values[i] is fields[i]'s: none (std::monostate) or of the field's type
//                    (int for kInt, double for kDouble, std::string for kString)
// Returned: *out     <ExtendedData><SchemaData schemaUrl="#ID">, a
//                    <SimpleData name="FIELD">VALUE</SimpleData> per field with a value, then
//                    </SchemaData></ExtendedData>, on one line with a closing line feed
//           (value)  ok, or kBadField when the counts differ or a value's type is not its
//                    field's (*out untouched)
// Notes:    A double is written in its shortest exact form (geojsonNumber); a NaN or an
//           infinity is no value, its SimpleData left out, as is a field without a value.
//           Texts pass through kmlXmlText.
//           Calls: kmlXmlText, geojsonNumber.
#include <cmath>

#include "gis_internal.h"

namespace kova {

GisStatus kmlSchemaData(const std::string &id, const std::vector<KmlField> &fields,
                        const std::vector<KmlFieldValue> &values, std::string *out) {
  if (values.size() != fields.size()) {
    return gisdetail::failure(GisCode::kBadField,
                              "KML schema '" + id + "': " + std::to_string(values.size()) +
                                  " values for " + std::to_string(fields.size()) + " fields");
  }
  std::string kml = "<ExtendedData><SchemaData schemaUrl=\"#" + kmlXmlText(id) + "\">";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const KmlFieldValue &value = values[i];
    if (std::holds_alternative<std::monostate>(value)) continue;
    std::string text;
    bool fits = false;
    switch (fields[i].type) {
      case KmlFieldType::kInt:
        if (const int *v = std::get_if<int>(&value)) {
          fits = true;
          text = std::to_string(*v);
        }
        break;
      case KmlFieldType::kDouble:
        if (const double *v = std::get_if<double>(&value)) {
          fits = true;
          if (!std::isfinite(*v)) continue;
          text = geojsonNumber(*v);
        }
        break;
      case KmlFieldType::kString:
        if (const std::string *v = std::get_if<std::string>(&value)) {
          fits = true;
          text = kmlXmlText(*v);
        }
        break;
    }
    if (!fits) {
      return gisdetail::failure(GisCode::kBadField, "KML schema '" + id + "': the value of '" +
                                                        fields[i].name +
                                                        "' is not of the field's type");
    }
    kml += "<SimpleData name=\"" + kmlXmlText(fields[i].name) + "\">" + text + "</SimpleData>";
  }
  kml += "</SchemaData></ExtendedData>\n";
  *out = std::move(kml);
  return GisStatus{};
}

}  // namespace kova
