// kmlCellPlacemark: one cell of a region as a KML Placemark coloured by a figure.
//
// Given:    cell                the cell's centre (degrees), the figure's value (NaN: none)
//                               and its edges (degrees; NaN: the cellDeg square round the
//                               centre)
//           cellDeg             the cell's size, degrees
//           figure              passes, day_passes, max_gap_h or mean_gap_h
//           minValue, maxValue  the range of the figure over the region, for the colours
// Returned: <Placemark> named "LAT, LON: FIGURE VALUE" (or "no value"), with an inline style
//           filling the cell with the viridis colour of the value within minValue ..
//           maxValue (70 per cent opaque; light grey for no value), typed <ExtendedData>
//           (SchemaData of kmlCellFields: the centre, the figure's name and its value in
//           shortest exact form, none without one), and the cell as a Polygon (its four
//           corners, closed, longitudes folded into -180 .. 180 so that a region given
//           across 180 degrees, 170 .. 190, reads as KML wants it).
// Calls:    viridisColour, heatFigureLabel, kmlSchemaData, kmlCellFields.
#include <algorithm>
#include <cmath>
#include "formats.h"
#include "map_text.h"

namespace kova {

using maptext::format;

std::string kmlCellPlacemark(const HeatCell &cell, double cellDeg, MapFigure figure,
                             double minValue, double maxValue) {
  const bool hasValue = !std::isnan(cell.value);
  std::string colour = "b3c8c8c8";  // aabbggrr
  if (hasValue) {
    const double t = maxValue > minValue ? (cell.value - minValue) / (maxValue - minValue) : 1.0;
    const std::string rgb = viridisColour(t);  // "#rrggbb"
    colour = "b3" + rgb.substr(5, 2) + rgb.substr(3, 2) + rgb.substr(1, 2);
  }
  const std::string shown = hasValue ? format("%g", cell.value) : "no value";
  const double h = cellDeg / 2.0;
  const double s = std::max(-90.0, std::isnan(cell.south) ? cell.lat - h : cell.south);
  const double n = std::min(90.0, std::isnan(cell.north) ? cell.lat + h : cell.north);
  const double w = maptext::foldLongitude(std::isnan(cell.west) ? cell.lon - h : cell.west);
  const double e = maptext::foldLongitude(std::isnan(cell.east) ? cell.lon + h : cell.east);
  std::string kml = "<Placemark>\n";
  kml += format("<name>%s, %s: %s %s</name>\n", maptext::degreeLabel(cell.lat, true).c_str(),
                maptext::degreeLabel(cell.lon, false).c_str(),
                kmlXmlText(kova::heatFigureLabel(figure)).c_str(), shown.c_str());
  kml += format(
      "<Style><LineStyle><color>60000000</color><width>0.5</width></LineStyle>"
      "<PolyStyle><color>%s</color></PolyStyle></Style>\n",
      colour.c_str());
  std::vector<KmlFieldValue> values = {cell.lat, cell.lon, std::string(kova::mapFigureName(figure)),
                                       std::monostate{}};
  if (hasValue) values[3] = cell.value;
  std::string data;
  // The fields are the library's own and each value of its field's type: no refusal.
  if (kmlSchemaData(kKmlCellSchema, kmlCellFields(), values, &data).ok()) kml += data;
  kml += format(
      "<Polygon><outerBoundaryIs><LinearRing><coordinates>%.6f,%.6f,0 %.6f,%.6f,0 "
      "%.6f,%.6f,0 %.6f,%.6f,0 %.6f,%.6f,0</coordinates></LinearRing>"
      "</outerBoundaryIs></Polygon>\n</Placemark>\n",
      w, s, e, s, e, n, w, n, w, s);
  return kml;
}

}  // namespace kova
