// kmlSiteFolder: one site of a run as a KML Folder.
//
// Given:    site   the site's name, position (degrees), the radius searched (km) and its
//                  passes
//           model  the swath model parameters (BNDgetModParams)
// Returned: <Folder> named after the site, holding the site's point (Placemark, #point), its
//           search circle (Placemark, #circle, a closed LineString of the circle of the
//           radius, every 4 degrees of bearing) and a Placemark per pass (kmlPassFolders:
//           past kKmlManyPasses tracks alone in a Folder per year), in the passes' order.
// Calls:    kmlPassFolders.
#include "formats.h"
#include "map_text.h"

namespace kova {

using maptext::format;

std::string kmlSiteFolder(const KmlSite &site, const SwathModel &model) {
  const double lon = maptext::foldLongitude(site.lon);
  std::string kml = "<Folder>\n<name>" + kmlXmlText(site.name) + "</name>\n";
  kml += format(
      "<Placemark><name>%s</name><styleUrl>#point</styleUrl><Point><coordinates>"
      "%.6f,%.6f,0</coordinates></Point></Placemark>\n",
      kmlXmlText(site.name).c_str(), lon, site.lat);
  if (site.radiusKm > 0.0) {
    std::string ring;
    for (int b = 0; b <= 360; b += 4) {
      const maptext::LatLon p = maptext::destination(
          site.lat, lon, site.radiusKm / static_cast<double>(model.kmPerDeg), b % 360);
      ring +=
          format("%s%.5f,%.5f,0", ring.empty() ? "" : " ", maptext::foldLongitude(p.lon), p.lat);
    }
    kml += format(
        "<Placemark><name>%s: search radius %.0f km</name><styleUrl>#circle"
        "</styleUrl><LineString><tessellate>1</tessellate><coordinates>%s"
        "</coordinates></LineString></Placemark>\n",
        kmlXmlText(site.name).c_str(), site.radiusKm, ring.c_str());
  }
  kml += kmlPassFolders(site.passes, model, site.lat, lon);
  kml += "</Folder>\n";
  return kml;
}

}  // namespace kova
