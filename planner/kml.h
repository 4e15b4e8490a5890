// kml.h: the KML documents of the planner's runs, drawn with the map library's ground-track
// geometry (maps/maps.h).
#ifndef KOVA_PLANNER_KML_H
#define KOVA_PLANNER_KML_H

#include <string>
#include <vector>

#include "maps.h"
#include "planner.h"

// ---- KML -----------------------------------------------------------------------------------

// The opening of a KML 2.2 document named `name`: the XML declaration, <kml><Document>, and
// the shared styles (#ascending, #descending, #point, #circle); close with kmlDocumentEnd().
std::string kmlDocumentStart(const std::string &name);
inline std::string kmlDocumentEnd() { return "</Document>\n</kml>\n"; }

// One pass as a Placemark: its ground-track segment near (refLat, refLon) as a LineString
// and its swath at the reported range as a Polygon, named with orbit and time, the record as
// its description, styled #ascending or #descending.
std::string kmlPassPlacemark(const MapPass &pass, const SwathModel &model, double refLat,
                             double refLon);

// A point run as a KML document: the point (or the band's box), the search circle, and one
// Placemark per pass.
std::string pointKml(const kova::PlanRequest &request, const kova::PlanPoint &point,
                     const SwathModel &model);

// A site and its passes.
struct KmlSite {
  std::string name;
  double lat = 0.0, lon = 0.0;  // degrees
  double radiusKm = 0.0;        // the radius searched
  std::vector<MapPass> passes;
};

// A Folder for one site: its point, its search circle and a Placemark per pass.
std::string kmlSiteFolder(const KmlSite &site, const SwathModel &model);

// A Placemark for one cell of a region: the cell as a Polygon filled with the viridis
// colour of its value between minValue and maxValue (grey for no value), named with the cell
// and the figure's value.
std::string kmlCellPlacemark(const HeatCell &cell, double cellDeg, MapFigure figure,
                             double minValue, double maxValue);

// A region's cells as a KML 2.2 document named `name`: one Placemark per cell
// (kmlCellPlacemark), coloured between the smallest and the largest value of the cells.
std::string kmlRegionDocument(const std::string &name, const std::vector<HeatCell> &cells,
                              double cellDeg, MapFigure figure);

#endif  // KOVA_PLANNER_KML_H
