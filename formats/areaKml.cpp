// areaKml: an area run's passes as a KML 2.2 document, each with the part of the area it
// sees.
//
// Given:    request  the run (its dates and cell)
//           run      the area's cells, figures and the passes' shapes (AreaRun::shapes)
// Returned: (value)  the document (kmlDocumentStart with the Schema "area_pass"), then one
//                    Placemark per pass in the pass list's order: <name> "Orbit N
//                    segment", a <TimeSpan> from its first to its last crossing over the
//                    area, the style #ascending or #descending (a shaded polygon), typed
//                    <ExtendedData> with the csv's columns (orbit, segment, area_fraction,
//                    cells_seen, first_crossing_utc, last_crossing_utc, first_crossing_tai,
//                    last_crossing_tai) and a <MultiGeometry> of its shape's polygons, each
//                    with its holes as innerBoundaryIs. Without the area library: empty.
// Notes:    1. The shape is the GeoJSON's (areaGeojson): the union of the cells that see the
//              pass, longitudes within -180 .. 180, coordinates rounded to 1e-5 degree.
//           2. Texts are escaped (kmlXmlText); the Schema types the fields, so that readers
//              get numbers as numbers.
// Calls:    kmlDocumentStart, kmlSchemaData, kmlXmlText, kmlDocumentEnd, geojsonNumber,
//           shortestReal, isoDateText, kova::segmentName.
#include <cmath>

#include "formats.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kova {

#if KOVA_HAVE_AREA
namespace {

constexpr const char *kAreaPassSchema = "area_pass";
constexpr double kPerDegree = 100000.0;  // coordinates to 1e-5 degree

const std::vector<KmlField> &areaPassFields() {
  static const std::vector<KmlField> fields = {
      {"orbit", KmlFieldType::kInt, "Orbit"},
      {"segment", KmlFieldType::kString, "Segment"},
      {"area_fraction", KmlFieldType::kDouble, "Fraction of the area seen"},
      {"cells_seen", KmlFieldType::kInt, "Cells seen"},
      {"first_crossing_utc", KmlFieldType::kString, "First crossing (UTC)"},
      {"last_crossing_utc", KmlFieldType::kString, "Last crossing (UTC)"},
      {"first_crossing_tai", KmlFieldType::kDouble, "First crossing (TAI s)"},
      {"last_crossing_tai", KmlFieldType::kDouble, "Last crossing (TAI s)"},
  };
  return fields;
}

std::string ringCoordinates(const std::vector<LonLat> &ring) {
  std::string out = "<LinearRing><coordinates>";
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (i > 0) out += ' ';
    out += geojsonNumber(std::round(ring[i].lon * kPerDegree) / kPerDegree + 0.0) + "," +
           geojsonNumber(std::round(ring[i].lat * kPerDegree) / kPerDegree + 0.0);
  }
  return out + "</coordinates></LinearRing>";
}

std::string shapeKml(const std::vector<AreaPolygon> &shape) {
  std::string out = "<MultiGeometry>\n";
  for (const AreaPolygon &polygon : shape) {
    if (polygon.rings.empty()) continue;
    out += "<Polygon><outerBoundaryIs>" + ringCoordinates(polygon.rings[0]) + "</outerBoundaryIs>";
    for (std::size_t r = 1; r < polygon.rings.size(); ++r) {
      out += "<innerBoundaryIs>" + ringCoordinates(polygon.rings[r]) + "</innerBoundaryIs>";
    }
    out += "</Polygon>\n";
  }
  return out + "</MultiGeometry>\n";
}

}  // namespace
#endif

std::string areaKml(const PlanRequest &request, const AreaRun &run) {
#if KOVA_HAVE_AREA
  const AreaFigures &f = run.figures;
  std::string kml = kmlDocumentStart(
      "Passes over the area", kAreaPassSchema, areaPassFields(),
      "Each pass's part of the area (the cells of " + shortestReal(*request.cellDeg) +
          " degrees that see it) from " + kova::isoDateText(*request.start) + " to " +
          kova::isoDateText(*request.stop) + ".");
  for (std::size_t i = 0; i < f.passes.size(); ++i) {
    const AreaPass &p = f.passes[i];
    const std::string segment = kova::segmentName(p.segment);
    kml += "<Placemark>\n<name>Orbit " + std::to_string(p.orbit) + " " + segment + "</name>\n";
    kml += "<TimeSpan><begin>" + kmlXmlText(run.firstUtc[i]) + "</begin><end>" +
           kmlXmlText(run.lastUtc[i]) + "</end></TimeSpan>\n";
    kml += "<styleUrl>#" + segment + "</styleUrl>\n";
    const std::vector<KmlFieldValue> values = {
        static_cast<int>(p.orbit), segment,        p.areaFraction, static_cast<int>(p.cells),
        run.firstUtc[i],           run.lastUtc[i], p.firstTai,     p.lastTai};
    std::string data;
    // The fields are this file's own and each value of its field's type: no refusal.
    if (kmlSchemaData(kAreaPassSchema, areaPassFields(), values, &data).ok()) kml += data;
    if (i < run.shapes.size()) kml += shapeKml(run.shapes[i]);
    kml += "</Placemark>\n";
  }
  kml += kmlDocumentEnd();
  return kml;
#else
  (void)request;
  (void)run;
  return "";
#endif
}

}  // namespace kova
