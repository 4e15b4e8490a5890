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
//                    exterior ring), with lat, lon and the figures as properties; after the
//                    first json or geojson element, a comma before it.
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
      const std::string s = shortestReal(cell.south), w = shortestReal(cell.west);
      const std::string n = shortestReal(cell.north), e = shortestReal(cell.east);
      return separator +
             "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Polygon\", \"coordinates\": "
             "[[[" +
             w + ", " + s + "], [" + e + ", " + s + "], [" + e + ", " + n + "], [" + w + ", " + n +
             "], [" + w + ", " + s + "]]]}, \"properties\": {\"lat\": " + lat +
             ", \"lon\": " + lon + ", " + figuresJsonMembers(figures) + "}}";
    }
    default:
      return lat + "," + lon + "," + figuresCsvFields(figures) + "\r\n";
  }
}

}  // namespace kova
