// svgFrameGraticule: the graticule of a rectangular map frame, with its border.
//
// Given:    frame        the map's plate carree frame (its rectangle is the one bordered)
//           south, north the latitudes the frame spans, degrees
//           west, east   the longitudes it spans, degrees (east above west, past 180 allowed)
// Returned: <g class="graticule">: a faint white line across the frame at every multiple of
//           a round step (0.5, 1, 2, 5, 10, 15, 30 or 45 degrees: the first that gives at most
//           eight steps over the span) of latitude and of longitude, each labelled in the
//           hemisphere form left of the frame or below it; then the frame's dark border.
// Calls:    maptext::format, maptext::degreeLabel.
#include <cmath>

#include "map_text.h"
#include "maps.h"

namespace kova {

namespace {

double gridStep(double span) {
  for (double step : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
    if (span / step <= 8.0) return step;
  }
  return 45.0;
}

}  // namespace

std::string svgFrameGraticule(const MapFrame &frame, double south, double north, double west,
                              double east) {
  using maptext::format;
  const double left = frame.left;
  const double top = frame.top;
  const double w = frame.width;
  const double h = frame.height;
  std::string svg = "<g class=\"graticule\">\n";
  const double latStep = gridStep(north - south);
  for (double lat = std::ceil(south / latStep) * latStep; lat <= north + 1e-9; lat += latStep) {
    const double y = frame.y(lat);
    svg += format(
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ffffff\" "
        "stroke-opacity=\"0.5\" stroke-width=\"0.6\"/>\n",
        left, y, left + w, y);
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" font-size=\"11px\" "
        "fill=\"#555555\">%s</text>\n",
        left - 5.0, y + 4.0, maptext::degreeLabel(lat, true).c_str());
  }
  const double lonStep = gridStep(east - west);
  for (double lon = std::ceil(west / lonStep) * lonStep; lon <= east + 1e-9; lon += lonStep) {
    const double x = frame.x(lon);
    svg += format(
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ffffff\" "
        "stroke-opacity=\"0.5\" stroke-width=\"0.6\"/>\n",
        x, top, x, top + h);
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" font-size=\"11px\" "
        "fill=\"#555555\">%s</text>\n",
        x, top + h + 16.0, maptext::degreeLabel(lon, false).c_str());
  }
  svg += "</g>\n";
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
      "stroke=\"#333333\" stroke-width=\"1\"/>\n",
      left, top, w, h);
  return svg;
}

}  // namespace kova
