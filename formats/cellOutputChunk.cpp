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
// Notes:    A region run writes one chunk per cell, some 65000 for a 1-degree grid: the chunk
//           is made in one buffer, its numbers through std::to_chars (number_text.h).
// Calls:    appendFiguresCsv, appendFiguresJson.
#include "formats.h"
#include "number_text.h"

namespace kova {

std::string cellOutputChunk(const RegionRun &run, const GridCell &cell,
                            const RevisitFigures &figures, bool first) {
  std::string chunk;
  chunk.reserve(run.format == PlanFormat::kGeojson ? 640 : 384);
  const auto latLon = [&chunk, &cell](const char *between) {
    numtext::appendShortest(&chunk, cell.lat);
    chunk += between;
    numtext::appendShortest(&chunk, cell.lon);
  };
  // A corner [lon, lat] of the cell's polygon.
  const auto corner = [&chunk](double lon, double lat) {
    chunk += '[';
    numtext::appendShortest(&chunk, lon);
    chunk += ", ";
    numtext::appendShortest(&chunk, lat);
    chunk += ']';
  };
  switch (run.format) {
    case PlanFormat::kJson:
      chunk += first ? "\n    {\"lat\": " : ",\n    {\"lat\": ";
      latLon(", \"lon\": ");
      chunk += ", ";
      appendFiguresJson(&chunk, figures);
      chunk += '}';
      return chunk;
    case PlanFormat::kGeojson:
      chunk += first ? "\n    " : ",\n    ";
      chunk +=
          "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Polygon\", \"coordinates\": "
          "[[";
      corner(cell.west, cell.south);
      chunk += ", ";
      corner(cell.east, cell.south);
      chunk += ", ";
      corner(cell.east, cell.north);
      chunk += ", ";
      corner(cell.west, cell.north);
      chunk += ", ";
      corner(cell.west, cell.south);
      chunk += "]]}, \"properties\": {\"lat\": ";
      latLon(", \"lon\": ");
      chunk += ", ";
      appendFiguresJson(&chunk, figures);
      chunk += "}}";
      return chunk;
    default:
      latLon(",");
      chunk += ',';
      appendFiguresCsv(&chunk, figures);
      chunk += "\r\n";
      return chunk;
  }
}

}  // namespace kova
