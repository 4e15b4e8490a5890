// kmlDocumentStart: the opening of the planner's KML 2.2 documents.
//
// Given:    name      the document's name (plain text; escaped here)
//           schemaId  the id of the Schema the document's placemarks name (kKmlPassSchema,
//                     kKmlCellSchema); empty: none
//           fields    the Schema's fields (kmlPassFields, kmlCellFields)
//           description  the document's description (plain text; escaped here); empty:
//                     none
// Returned: the XML declaration, <kml xmlns="http://www.opengis.net/kml/2.2">, <Document>
//           with its <name> and <description>, and the shared styles: #ascending (blue track, swath shaded
//           blue), #descending (orange), #point (the point's pin, red, in the viewer's own
//           icon: the document refers to nothing outside itself) and #circle (the search
//           circle or the band's box, a black outline), then the Schema (kmlSchema) typing the
//           fields of the placemarks' SchemaData, so that readers get numbers as numbers.
//           KML colours are aabbggrr.
// Notes:    The description precedes the styles and the Schema follows them, as KML 2.2
//           orders a Document's children.
//           Calls: kmlSchema.
#include "formats.h"
#include "map_text.h"

namespace kova {

std::string kmlDocumentStart(const std::string &name, const std::string &schemaId,
                             const std::vector<KmlField> &fields, const std::string &description) {
  std::string kml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
  kml += "<name>" + kmlXmlText(name) + "</name>\n";
  if (!description.empty()) kml += "<description>" + kmlXmlText(description) + "</description>\n";
  kml +=
      "<Style id=\"ascending\"><LineStyle><color>ffbf5f1f</color><width>2</width>"
      "</LineStyle><PolyStyle><color>40bf5f1f</color></PolyStyle></Style>\n"
      "<Style id=\"descending\"><LineStyle><color>ff1b56d0</color><width>2</width>"
      "</LineStyle><PolyStyle><color>401b56d0</color></PolyStyle></Style>\n"
      "<Style id=\"point\"><IconStyle><color>ff1010d0</color><scale>1.2</scale>"
      "</IconStyle></Style>\n"
      "<Style id=\"circle\"><LineStyle><color>ff222222</color><width>1.5</width>"
      "</LineStyle><PolyStyle><fill>0</fill></PolyStyle></Style>\n";
  if (!schemaId.empty()) {
    std::string schema;
    // The ids and fields are the library's own, XML names each: kmlSchema cannot refuse them.
    if (kmlSchema(schemaId, schemaId, fields, &schema).ok()) kml += schema;
  }
  return kml;
}

}  // namespace kova
