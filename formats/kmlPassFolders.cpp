// kmlPassFolders: a point's passes as KML Placemarks, in folders by year when they are many.
//
// Given:    passes          the passes, in the search's order (by crossing time)
//           model           the swath model parameters (BNDgetModParams)
//           refLat, refLon  the point searched (for the band, the band's centre), degrees
// Returned: (value)  up to kKmlManyPasses passes: a Placemark per pass (kmlPassPlacemark),
//           in order. More: each pass as a track alone (kmlPassPlacemark's trackOnly) and the
//           passes of each UTC year of their crossing in a <Folder> named "YYYY (N passes)",
//           closed (<open>0</open>), so that a globe viewer lists a mission's years and
//           draws a year's tracks when it is opened.
// Notes:    The whole mission at 800 km around 30.5, -80.5 (28505 passes) is 17.7 MB so,
//           against 164 MB with a swath polygon and the whole record per pass. The year is the first four characters of the
//           crossing's UTC text; passes out of time order start a new folder at each change
//           of year.
// Calls:    kmlPassPlacemark.
#include "formats.h"
#include "map_text.h"

namespace kova {

std::string kmlPassFolders(const std::vector<MapPass> &passes, const SwathModel &model,
                           double refLat, double refLon) {
  std::string kml;
  if (passes.size() <= kKmlManyPasses) {
    for (const MapPass &pass : passes) kml += kmlPassPlacemark(pass, model, refLat, refLon);
    return kml;
  }
  std::size_t first = 0;
  while (first < passes.size()) {
    const std::string year = passes[first].crossingUtc.substr(0, 4);
    std::size_t end = first;
    while (end < passes.size() && passes[end].crossingUtc.compare(0, 4, year) == 0) ++end;
    kml += maptext::format("<Folder>\n<name>%s (%zu passes)</name>\n<open>0</open>\n",
                           kmlXmlText(year).c_str(), end - first);
    for (std::size_t k = first; k < end; ++k) {
      kml += kmlPassPlacemark(passes[k], model, refLat, refLon, true);
    }
    kml += "</Folder>\n";
    first = end;
  }
  return kml;
}

}  // namespace kova
