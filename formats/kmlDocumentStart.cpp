// kmlDocumentStart: the opening of the planner's KML 2.2 documents.
//
// Given:    name  the document's name (plain text; escaped here)
// Returned: the XML declaration, <kml xmlns="http://www.opengis.net/kml/2.2">, <Document>
//           with its <name>, and the shared styles: #ascending (blue track, swath shaded
//           blue), #descending (orange), #point (the point's pin, red, in the viewer's own
//           icon: the document refers to nothing outside itself) and #circle (the search
//           circle or the band's box, a black outline). KML colours are aabbggrr.
#include "formats.h"
#include "map_text.h"

namespace kova {

std::string kmlDocumentStart(const std::string &name) {
  std::string kml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n";
  kml += "<name>" + maptext::xmlText(name) + "</name>\n";
  kml +=
      "<Style id=\"ascending\"><LineStyle><color>ffbf5f1f</color><width>2</width>"
      "</LineStyle><PolyStyle><color>40bf5f1f</color></PolyStyle></Style>\n"
      "<Style id=\"descending\"><LineStyle><color>ff1b56d0</color><width>2</width>"
      "</LineStyle><PolyStyle><color>401b56d0</color></PolyStyle></Style>\n"
      "<Style id=\"point\"><IconStyle><color>ff1010d0</color><scale>1.2</scale>"
      "</IconStyle></Style>\n"
      "<Style id=\"circle\"><LineStyle><color>ff222222</color><width>1.5</width>"
      "</LineStyle><PolyStyle><fill>0</fill></PolyStyle></Style>\n";
  return kml;
}

}  // namespace kova
