// kmlRegionDocument: a region's cells as a KML document, coloured by a figure.
//
// Given:    name     the document's name
//           cells    the cells (regionHeatCells), in the region's order
//           cellDeg  the cell size, degrees
//           figure   passes, day_passes, max_gap_h or mean_gap_h
// Returned: (value)  the KML 2.2 document (kmlDocumentStart, with the cells' Schema): a
//                    description naming the figure and its range, then one Placemark per
//                    cell (kmlCellPlacemark), coloured on the viridis scale from the
//                    smallest to the largest value of the cells; cells without a value grey
// Calls:    kmlDocumentStart, kmlCellPlacemark, heatFigureLabel, kmlDocumentEnd.
#include <algorithm>
#include <cmath>
#include "formats.h"
#include "map_text.h"

namespace kova {

std::string kmlRegionDocument(const std::string &name, const std::vector<HeatCell> &cells,
                              double cellDeg, MapFigure figure) {
  double lo = INFINITY, hi = -INFINITY;
  for (const HeatCell &c : cells) {
    if (std::isnan(c.value)) continue;
    lo = std::min(lo, c.value);
    hi = std::max(hi, c.value);
  }
  const std::string range = lo <= hi ? maptext::format("from %g (violet) to %g (yellow)", lo, hi)
                                     : std::string("no cell has a value");
  std::string kml = kmlDocumentStart(
      name, kKmlCellSchema, kmlCellFields(),
      "Cells coloured by " + kova::heatFigureLabel(figure) + ", " + range + "; grey: no value.");
  for (const HeatCell &c : cells) kml += kmlCellPlacemark(c, cellDeg, figure, lo, hi);
  kml += kmlDocumentEnd();
  return kml;
}

}  // namespace kova
