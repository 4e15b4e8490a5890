// kmlPassPlacemark: one pass as a KML Placemark.
//
// Given:    pass            the pass
//           trackOnly       the short form of a document of many passes
//           model           the swath model parameters (BNDgetModParams)
//           refLat, refLon  the point searched (for the band, the band's centre at the given
//                           longitude), degrees
// Returned: <Placemark> with <name> "Orbit N YYYY-MM-DDThh:mm:ssZ", <TimeStamp> at the
//           crossing, <styleUrl> #ascending or #descending, <ExtendedData><SchemaData
//           schemaUrl="#pass"> with the record's typed fields (kmlPassFields: the CSV's
//           names), and a <MultiGeometry> of the ground-track segment (LineString) and its
//           swath at the reported range (Polygon, outer ring: the north edge, then the south
//           edge backwards, closed). No <description>: a viewer's balloon shows the typed
//           fields by their display names, and a text would only repeat them. trackOnly
//           (documents of many passes, kmlPassFolders): the short typed record
//           (kmlPassValues' lean: orbit, range_km, segment, direction; the crossing is the
//           name and the TimeStamp) and the ground track alone as a LineString, shorter and
//           coarser (see Notes).
// Notes:    The segment drawn is the reported half of the orbit within 20 degrees of arc
//           (about 2200 km) either way of the track's nearest approach to the reference
//           point (trackOffset), sampled every half degree; the whole half when the model
//           finds no nearest approach on it. Longitudes are folded into -180 .. 180, as KML
//           wants them; viewers join consecutive points the short way, so a track across the
//           antimeridian stays whole. Coordinates to 1e-5 degree (about 1 m). A track
//           alone spans 10 degrees either way, a point every 2.5 degrees, to 1e-3 degree
//           and without altitudes, so that tens of thousands of passes open quickly.
//           Calls: groundTrack, trackOffset, kmlSchemaData, kmlPassFields, kmlPassValues.
#include <algorithm>
#include <cmath>
#include "formats.h"
#include "map_text.h"

namespace kova {

using maptext::format;

namespace {

constexpr double kHalfSpan = 20.0;  // degrees of arc either side of the nearest approach
constexpr double kStep = 0.5;       // degrees of arc
// A track without its swath, for documents of many passes: 10 degrees of arc (about
// 1100 km) either way of the nearest approach, a point every 2.5 degrees (about 280 km;
// the viewer follows the globe between them, tessellate), to 1e-3 degree (about 100 m).
constexpr double kTrackOnlyHalfSpan = 10.0;
constexpr double kTrackOnlyStep = 2.5;

std::string coordinates(const std::vector<GeoPoint> &points, bool coarse = false) {
  std::string text;
  for (const GeoPoint &p : points) {
    if (!text.empty()) text += ' ';
    text += format(coarse ? "%.3f,%.3f" : "%.5f,%.5f,0", maptext::foldLongitude(p.lon), p.lat);
  }
  return text;
}

}  // namespace

std::string kmlPassPlacemark(const MapPass &pass, const SwathModel &model, double refLat,
                             double refLon, bool trackOnly) {
  const double uLo = pass.ascending ? -180.0 : 0.0;
  const double uHi = pass.ascending ? 0.0 : 180.0;
  const TrackOffset near = trackOffset(model, pass.lonMaxLat, pass.ascending, refLat, refLon);
  const double halfSpan = trackOnly ? kTrackOnlyHalfSpan : kHalfSpan;
  const double uFrom = near.found ? std::max(uLo, near.u - halfSpan) : uLo;
  const double uTo = near.found ? std::min(uHi, near.u + halfSpan) : uHi;
  const std::vector<TrackSample> samples =
      groundTrack(model, pass.lonMaxLat, static_cast<double>(pass.rangeKm), uFrom, uTo,
                  trackOnly ? kTrackOnlyStep : kStep);
  std::vector<GeoPoint> centre, ring;
  for (const TrackSample &s : samples) {
    centre.push_back(s.centre);
    ring.push_back(s.north);
  }
  for (auto s = samples.rbegin(); s != samples.rend(); ++s) ring.push_back(s->south);
  ring.push_back(ring.front());

  const char *segment = pass.ascending ? "ascending" : "descending";
  std::string kml = "<Placemark>\n";
  kml += format("<name>Orbit %d %s</name>\n", pass.orbit, kmlXmlText(pass.crossingUtc).c_str());
  kml += "<TimeStamp><when>" + kmlXmlText(pass.crossingUtc) + "</when></TimeStamp>\n";
  kml += format("<styleUrl>#%s</styleUrl>\n", segment);
  std::string data;
  // The fields are the library's own and each value of its field's type: no refusal.
  if (kmlSchemaData(kKmlPassSchema, kmlPassFields(), kmlPassValues(pass, trackOnly), &data).ok()) {
    kml += data;
  }
  if (trackOnly) {
    kml += "<LineString><tessellate>1</tessellate><coordinates>" + coordinates(centre, true) +
           "</coordinates></LineString>\n</Placemark>\n";
    return kml;
  }
  kml += "<MultiGeometry>\n";
  kml += "<LineString><tessellate>1</tessellate><coordinates>" + coordinates(centre) +
         "</coordinates></LineString>\n";
  kml += "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing><coordinates>" +
         coordinates(ring) + "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n";
  kml += "</MultiGeometry>\n</Placemark>\n";
  return kml;
}

}  // namespace kova
