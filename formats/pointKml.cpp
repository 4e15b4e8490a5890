// pointKml: the passes of a point run as a KML 2.2 document, for globe viewers.
//
// Given:    request  the query as given
//           point    the point, the radius searched and the passes
//           model    the swath model parameters the search used (BNDgetModParams)
// Returned: (value)  the document (kmlDocumentStart, with the passes' Schema): named "KOVA
//           passes START to STOP", a Placemark for the point, one for the search circle
//           (for --band, the band's box 24 .. 37 degrees north within 5 degrees of the
//           point's longitude), and one Placemark per pass (kmlPassFolders, near the
//           point; for the band near the band's centre, 30.5 degrees north), in the
//           search's order: past kKmlManyPasses tracks alone in a Folder per year.
// Calls:    mapPassFrom, kmlDocumentStart, kmlPassFolders.
#include "formats.h"
#include "map_text.h"

namespace kova {

using maptext::format;

std::string pointKml(const kova::PlanRequest &request, const kova::PlanPoint &point,
                     const SwathModel &model) {
  const double lat = static_cast<double>(point.latitude);
  const double lon = maptext::foldLongitude(static_cast<double>(point.longitude));
  const std::string where =
      maptext::degreeLabel(lat, true) + " " + maptext::degreeLabel(lon, false);
  std::string kml = kmlDocumentStart("KOVA passes " + kova::isoDateText(*request.start) + " to " +
                                         kova::isoDateText(*request.stop),
                                     kKmlPassSchema, kmlPassFields());
  kml += format(
      "<Placemark><name>%s</name><styleUrl>#point</styleUrl><Point><coordinates>"
      "%.6f,%.6f,0</coordinates></Point></Placemark>\n",
      kmlXmlText(where).c_str(), lon, lat);
  std::string ring;
  std::string circleName;
  if (request.band) {
    circleName =
        "band searched: 24-37\u00B0N within 5\u00B0 of " + maptext::degreeLabel(lon, false);
    for (const auto &corner : {std::pair<double, double>{24.0, -5.0},
                               {24.0, 5.0},
                               {37.0, 5.0},
                               {37.0, -5.0},
                               {24.0, -5.0}}) {
      ring += format("%s%.5f,%.5f,0", ring.empty() ? "" : " ",
                     maptext::foldLongitude(lon + corner.second), corner.first);
    }
  } else {
    circleName = format("search radius %.0f km", static_cast<double>(point.radiusUsed));
    for (int b = 0; b <= 360; b += 4) {
      const maptext::LatLon p = maptext::destination(
          lat, lon, static_cast<double>(point.radiusUsed) / static_cast<double>(model.kmPerDeg),
          b % 360);
      ring +=
          format("%s%.5f,%.5f,0", ring.empty() ? "" : " ", maptext::foldLongitude(p.lon), p.lat);
    }
  }
  kml += format(
      "<Placemark><name>%s</name><styleUrl>#circle</styleUrl><LineString>"
      "<tessellate>1</tessellate><coordinates>%s</coordinates></LineString>"
      "</Placemark>\n",
      kmlXmlText(circleName).c_str(), ring.c_str());
  const double refLat = request.band ? 30.5 : lat;
  std::vector<MapPass> passes;
  passes.reserve(point.passes.size());
  for (const PassRecord &record : point.passes) passes.push_back(mapPassFrom(record));
  kml += kmlPassFolders(passes, model, refLat, lon);
  kml += kmlDocumentEnd();
  return kml;
}

}  // namespace kova
