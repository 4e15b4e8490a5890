// areaGeojson: an area run's passes as a GeoJSON FeatureCollection (RFC 7946), each with the
// part of the area it sees.
//
// Given:    request  the run (its dates, radius, cell and conditions)
//           run      the area's cells, figures and the passes' shapes (AreaRun::shapes)
// Returned: (value)  {"type": "FeatureCollection", then the query ("search": "area",
//           "start", "stop", "radius_km", "cell_deg", "cells", "fraction_seen",
//           "conditions"), then "features": one Feature per pass in the pass list's order,
//           one per line}; a line end after it. Without the area library: empty.
// Notes:    1. A feature's geometry is the pass's shape: the union of the cells that see it,
//              those its area_fraction counts (cellsUnion), a Polygon for one part or a
//              MultiPolygon for more, holes kept (clockwise after the anticlockwise outer
//              ring), every longitude within -180 .. 180: a shape across 180 degrees is two
//              parts that meet there.
//           2. The properties are the csv's columns by their names and in their order
//              (orbit, segment, area_fraction, cells_seen, first_crossing_utc,
//              last_crossing_utc, first_crossing_tai, last_crossing_tai), the csv's digits;
//              the reals always with a decimal point (geojsonReal), so that readers type
//              them as reals and the integers as integers.
//           3. Coordinates are rounded to 1e-5 degree (about 1 m), as the other GeoJSON
//              outputs' are; the cells' corners of any usual cell size are kept exactly.
//           4. The query's members are foreign members (RFC 7946, section 6.1), as the
//              point's GeoJSON has them.
// Calls:    geojsonNumber, geojsonReal, shortestReal, jsonQuoted, conditionsJsonObject,
//           isoDateText, kova::searchedRadius, kova::segmentName.
#include <cmath>

#include "formats.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kova {

#if KOVA_HAVE_AREA
namespace {

constexpr double kPerDegree = 100000.0;  // coordinates to 1e-5 degree

std::string degree(double value) {
  // + 0.0 turns a rounded -0 into 0.
  return geojsonNumber(std::round(value * kPerDegree) / kPerDegree + 0.0);
}

std::string polygonCoordinates(const AreaPolygon &polygon) {
  std::string out = "[";
  for (std::size_t r = 0; r < polygon.rings.size(); ++r) {
    out += r == 0 ? "[" : ", [";
    for (std::size_t i = 0; i < polygon.rings[r].size(); ++i) {
      const LonLat &p = polygon.rings[r][i];
      out += (i == 0 ? "[" : ", [") + degree(p.lon) + ", " + degree(p.lat) + "]";
    }
    out += "]";
  }
  return out + "]";
}

std::string shapeGeometry(const std::vector<AreaPolygon> &shape) {
  if (shape.size() == 1) {
    return "{\"type\": \"Polygon\", \"coordinates\": " + polygonCoordinates(shape[0]) + "}";
  }
  std::string out = "{\"type\": \"MultiPolygon\", \"coordinates\": [";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    out += (i == 0 ? "" : ", ") + polygonCoordinates(shape[i]);
  }
  return out + "]}";
}

}  // namespace
#endif

std::string areaGeojson(const PlanRequest &request, const AreaRun &run) {
#if KOVA_HAVE_AREA
  const AreaFigures &f = run.figures;
  std::string out = "{\n  \"type\": \"FeatureCollection\",\n  \"search\": \"area\",\n";
  out += "  \"start\": " + jsonQuoted(kova::isoDateText(*request.start)) + ",\n";
  out += "  \"stop\": " + jsonQuoted(kova::isoDateText(*request.stop)) + ",\n";
  out += "  \"radius_km\": " +
         std::to_string(static_cast<int>(kova::searchedRadius(*request.radius))) + ",\n";
  out += "  \"cell_deg\": " + geojsonReal(shortestReal(*request.cellDeg)) + ",\n";
  out += "  \"cells\": " + std::to_string(f.cells) + ",\n";
  out += "  \"fraction_seen\": " + geojsonReal(shortestReal(f.fractionSeen)) + ",\n";
  out += "  \"conditions\": " + conditionsJsonObject(request.conditions) + ",\n";
  out += "  \"features\": [";
  for (std::size_t i = 0; i < f.passes.size(); ++i) {
    const AreaPass &p = f.passes[i];
    out += i == 0 ? "\n    " : ",\n    ";
    out += "{\"type\": \"Feature\", \"geometry\": ";
    out += i < run.shapes.size() && !run.shapes[i].empty() ? shapeGeometry(run.shapes[i])
                                                           : std::string("null");
    out += ", \"properties\": {\"orbit\": " + std::to_string(p.orbit) +
           ", \"segment\": " + jsonQuoted(kova::segmentName(p.segment)) +
           ", \"area_fraction\": " + geojsonReal(shortestReal(p.areaFraction)) +
           ", \"cells_seen\": " + std::to_string(p.cells) +
           ", \"first_crossing_utc\": " + jsonQuoted(run.firstUtc[i]) +
           ", \"last_crossing_utc\": " + jsonQuoted(run.lastUtc[i]) +
           ", \"first_crossing_tai\": " + geojsonReal(shortestReal(p.firstTai)) +
           ", \"last_crossing_tai\": " + geojsonReal(shortestReal(p.lastTai)) + "}}";
  }
  out += f.passes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
#else
  (void)request;
  (void)run;
  return "";
#endif
}

}  // namespace kova
