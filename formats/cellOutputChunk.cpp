// cellOutputChunk: what a region run writes for one cell.
//
// Given:    run      the run's format
//           cell     the cell: corners and centre
//           figures  the revisit figures of the search at its centre
//           first    whether this is the first cell this part writes (json separators)
// Returned: (value)  csv: lat, lon (the centre as searched, shortest exact form) and the
//                    figures, CRLF; json: {"lat", "lon", <figures>} on its own line;
//                    geojson: a Feature whose geometry is the cell's polygon, corners
//                    [[W,S],[E,S],[E,N],[W,N],[W,S]] (counter-clockwise, as RFC 7946 wants an
//                    exterior ring), with lat, lon and the figures as properties; a cell
//                    whose edges lie beyond 180 degrees (a region given as 170 .. 190) is
//                    split there (splitPolygonAtAntimeridian): a Polygon within -180 .. 180
//                    when it lies wholly beyond, a MultiPolygon of its two sides when it
//                    straddles 180; after the first json or geojson element, a comma before
//                    it.
// Notes:    The geojson properties' lat and lon are the centre as searched, the csv's values
//           (not folded), and its reals always carry a decimal point (geojsonReal), so that
//           GIS readers type them as reals.
// Calls:    shortestReal, geojsonReal, figuresCsvFields, figuresJsonMembers,
//           splitPolygonAtAntimeridian, geometryGeojson.
#include "formats.h"

namespace kova {

std::string cellOutputChunk(const RegionRun &run, const GridCell &cell,
                            const RevisitFigures &figures, bool first) {
  const std::string lat = shortestReal(cell.lat);
  const std::string lon = shortestReal(cell.lon);
  const std::string separator = first ? "\n    " : ",\n    ";
  switch (run.format) {
    case PlanFormat::kJson:
      return separator + "{\"lat\": " + lat + ", \"lon\": " + lon + ", " +
             figuresJsonMembers(figures) + "}";
    case PlanFormat::kGeojson: {
      const std::string properties = "\"properties\": {\"lat\": " + geojsonReal(lat) +
                                     ", \"lon\": " + geojsonReal(lon) + ", " +
                                     figuresJsonMembers(figures, true) + "}}";
      GeoGeometry split;
      if ((cell.west < -180.0 || cell.east > 180.0) &&
          splitPolygonAtAntimeridian({{cell.west, cell.south},
                                      {cell.east, cell.south},
                                      {cell.east, cell.north},
                                      {cell.west, cell.north}},
                                     &split)
              .ok()) {
        return separator + "{\"type\": \"Feature\", \"geometry\": " +
               geometryGeojson(split, [](double v) { return shortestReal(v); }) + ", " + properties;
      }
      const std::string s = shortestReal(cell.south), w = shortestReal(cell.west);
      const std::string n = shortestReal(cell.north), e = shortestReal(cell.east);
      return separator +
             "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Polygon\", \"coordinates\": "
             "[[[" +
             w + ", " + s + "], [" + e + ", " + s + "], [" + e + ", " + n + "], [" + w + ", " + n +
             "], [" + w + ", " + s + "]]]}, " + properties;
    }
    default:
      return lat + "," + lon + "," + figuresCsvFields(figures) + "\r\n";
  }
}

}  // namespace kova
