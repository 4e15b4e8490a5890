// kmlSchema: the KML Schema element that types a list of fields, so that readers get
// numbers as numbers.
//
// Given:    id       the schema's id, which SchemaData elements name as schemaUrl="#id": an
//                    XML name (a letter or _, then letters, digits, _ . -)
//           name     the schema's name attribute (any text; escaped)
//           fields   the fields in order: name (non-empty, distinct), type, display name
// Returned: *out     <Schema name="NAME" id="ID">, then per field
//                    <SimpleField type="int|double|string" name="FIELD"> with
//                    <displayName>TEXT</displayName> when one is given, then </Schema>, one
//                    element a line, each line ending in a line feed
//           (value)  ok, or kBadField naming the id or field at fault (*out untouched)
// Notes:    KML's int is 32 bits (xsd:int) and its double xsd:double. Texts pass through
//           kmlXmlText.
//           Calls: kmlXmlText.
#include <set>

#include "gis_internal.h"

namespace kova {

namespace {

bool isXmlName(const std::string &id) {
  if (id.empty()) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool other = (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (i == 0 ? !letter : !(letter || other)) return false;
  }
  return true;
}

const char *typeName(KmlFieldType type) {
  switch (type) {
    case KmlFieldType::kInt:
      return "int";
    case KmlFieldType::kDouble:
      return "double";
    case KmlFieldType::kString:
      break;
  }
  return "string";
}

}  // namespace

GisStatus kmlSchema(const std::string &id, const std::string &name,
                    const std::vector<KmlField> &fields, std::string *out) {
  if (!isXmlName(id)) {
    return gisdetail::failure(GisCode::kBadField,
                              "KML schema id '" + id +
                                  "' is not an XML name (a letter or _, then letters, digits, "
                                  "_ . -)");
  }
  std::set<std::string> names;
  for (const KmlField &field : fields) {
    if (field.name.empty() || !names.insert(field.name).second) {
      return gisdetail::failure(GisCode::kBadField, "KML schema '" + id + "': field name '" +
                                                        field.name + "' is empty or given twice");
    }
  }
  std::string kml = "<Schema name=\"" + kmlXmlText(name) + "\" id=\"" + id + "\">\n";
  for (const KmlField &field : fields) {
    kml += std::string("<SimpleField type=\"") + typeName(field.type) + "\" name=\"" +
           kmlXmlText(field.name) + "\">";
    if (!field.displayName.empty()) {
      kml += "<displayName>" + kmlXmlText(field.displayName) + "</displayName>";
    }
    kml += "</SimpleField>\n";
  }
  kml += "</Schema>\n";
  *out = std::move(kml);
  return GisStatus{};
}

}  // namespace kova
