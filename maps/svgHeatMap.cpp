// svgHeatMap: an SVG heat map of a region: its cells coloured by a figure.
//
// Given:    in  the region (south, west, north, east, degrees; east may exceed 180 for a
//               region across the antimeridian), the cell size (degrees), the cells (centre
//               and the figure's value, NaN for no value), the figure's name, a heading and
//               the land (may be null)
// Returned: the SVG document, UTF-8: the heading and the figure's name; the region in a plate
//           carree frame (longitudes scaled by the cosine of the region's middle latitude,
//           fitted into 640 x 640 px), each cell a rect over its edges (group "cells",
//           data-figure and data-min/data-max, the smallest and largest value; per cell
//           data-lat, data-lon and data-value, empty for no value; the values in their
//           shortest exact form) filled on the viridis scale from the
//           smallest to the largest value, cells without a value light grey and hatched;
//           the land drawn over the cells as outlines (svgLandLayer, group id="land"); a
//           graticule; a legend: the colour scale with its smallest, middle and largest
//           values, "no value", and "never covered" (cells no pass reached, grey and hatched,
//           left out of the scale's range); and a scale bar in km below the frame, clear
//           of the cells.
// Notes:    A region with no finite value draws every cell as no value and a legend of
//           that alone. Invalid regions (south >= north, west >= east, a cell size not
//           above 0) give a map saying so rather than a division by zero.
//           Calls: svgLandLayer, svgFrameGraticule, viridisColour, svgScaleBar, heatFigureLabel.
#include <algorithm>
#include <cmath>
#include "map_text.h"
#include "maps.h"

namespace kova {

using maptext::format;

namespace {

constexpr double kLeft = 70.0;
constexpr double kTop = 64.0;
constexpr double kBox = 640.0;
constexpr double kKmPerDeg = 111.195;  // mean Earth radius 6371.0 km

}  // namespace

std::string svgHeatMap(const HeatMapInput &in) {
  const double spanLat = in.north - in.south;
  const double spanLon = in.east - in.west;
  const bool valid = spanLat > 0.0 && spanLon > 0.0 && in.cellDeg > 0.0 && std::isfinite(spanLat) &&
                     std::isfinite(spanLon) && spanLon <= 360.0 && in.south >= -90.0 &&
                     in.north <= 90.0;
  const double midLat = valid ? (in.north + in.south) / 2.0 : 0.0;
  const double cosLat = std::max(0.1, std::cos(midLat * maptext::kRadPerDeg));
  // Fit the region's shape (km alike both ways at the middle latitude) into the box.
  double w = kBox, h = kBox;
  if (valid) {
    const double aspect = spanLon * cosLat / spanLat;
    if (aspect >= 1.0)
      h = kBox / aspect;
    else
      w = kBox * aspect;
    h = std::max(h, 80.0);
    w = std::max(w, 80.0);
  }
  const MapFrame frame{kLeft,
                       kTop,
                       w,
                       h,
                       valid ? (in.west + in.east) / 2.0 : 0.0,
                       midLat,
                       valid ? w / spanLon : 1.0,
                       valid ? h / spanLat : 1.0};
  const double width = std::max(760.0, kLeft + w + 30.0);
  const double legendTop = kTop + h + 40.0;
  const double height = legendTop + 80.0;

  double lo = INFINITY, hi = -INFINITY;
  for (const HeatCell &c : in.cells) {
    if (std::isfinite(c.value) && !c.neverCovered) {
      lo = std::min(lo, c.value);
      hi = std::max(hi, c.value);
    }
  }
  const bool anyValue = lo <= hi;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
      width, height, width, height);
  svg +=
      "<defs><pattern id=\"novalue\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
      "<rect width=\"6\" height=\"6\" fill=\"#e4e4e4\"/><path d=\"M0,6 L6,0\" "
      "stroke=\"#b0b0b0\" stroke-width=\"0.8\"/></pattern>"
      "<pattern id=\"never\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
      "<rect width=\"6\" height=\"6\" fill=\"#9a9a9a\"/><path d=\"M0,0 L6,6\" "
      "stroke=\"#7a7a7a\" stroke-width=\"0.8\"/></pattern></defs>\n";
  svg += format("<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", width,
                height);
  const std::string figureName = heatFigureLabel(in.figure);
  svg += format("<text x=\"%.0f\" y=\"26\" font-size=\"16px\" font-weight=\"bold\">%s</text>\n",
                kLeft, kmlXmlText(in.title.empty() ? "KOVA coverage" : in.title).c_str());
  svg += format(
      "<text class=\"subtitle\" x=\"%.0f\" y=\"46\" font-size=\"11.5px\" "
      "fill=\"#333333\">%s per %g\u00B0 cell, %s to %s, %s to %s</text>\n",
      kLeft, kmlXmlText(figureName).c_str(), in.cellDeg,
      maptext::degreeLabel(in.south, true).c_str(), maptext::degreeLabel(in.north, true).c_str(),
      maptext::degreeLabel(in.west, false).c_str(), maptext::degreeLabel(in.east, false).c_str());
  if (!valid) {
    svg += format(
        "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14px\" fill=\"#444444\">"
        "Not a region: south below north, west below east, a cell above 0 "
        "degrees are needed.</text>\n</svg>\n",
        kLeft, kTop + 40.0);
    return svg;
  }
  svg += format(
      "<clipPath id=\"region\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
      "height=\"%.1f\"/></clipPath>\n",
      kLeft, kTop, w, h);
  // crispEdges: neighbouring cells meet without the light seams antialiasing leaves.
  svg += format(
      "<g class=\"cells\" clip-path=\"url(#region)\" shape-rendering=\"crispEdges\" "
      "data-figure=\"%s\" data-min=\"%s\" data-max=\"%s\">\n",
      kmlXmlText(mapFigureName(in.figure)).c_str(), anyValue ? shortestReal(lo).c_str() : "",
      anyValue ? shortestReal(hi).c_str() : "");
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
      "fill=\"url(#novalue)\"/>\n",
      kLeft, kTop, w, h);
  for (const HeatCell &c : in.cells) {
    const double half = in.cellDeg / 2.0;
    const double x0 = frame.x(std::isnan(c.west) ? c.lon - half : c.west);
    const double y0 = frame.y(std::isnan(c.north) ? c.lat + half : c.north);
    const double cw = frame.x(std::isnan(c.east) ? c.lon + half : c.east) - x0;
    const double ch = frame.y(std::isnan(c.south) ? c.lat - half : c.south) - y0;
    const bool has = std::isfinite(c.value);
    const double t = has && hi > lo ? (c.value - lo) / (hi - lo) : 1.0;
    const std::string fill = c.neverCovered ? "url(#never)"
                             : has          ? viridisColour(t)
                                            : "url(#novalue)";
    svg += format(
        "<rect%s x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\" "
        "data-lat=\"%g\" data-lon=\"%g\" data-value=\"%s\"/>\n",
        c.neverCovered ? " class=\"never\"" : "", x0, y0, cw + 0.05, ch + 0.05, fill.c_str(), c.lat,
        c.lon, has ? shortestReal(c.value).c_str() : "");
  }
  svg += "</g>\n";
  if (in.land != nullptr) svg += svgLandLayer(*in.land, frame, false, "region");

  // Graticule.
  svg += svgFrameGraticule(frame, in.south, in.north, in.west, in.east);

  // Legend: the colour scale and "no value".
  svg += "<g class=\"legend\" font-size=\"11px\">\n";
  svg += format("<text x=\"%.0f\" y=\"%.0f\">%s</text>\n", kLeft, legendTop,
                kmlXmlText(figureName).c_str());
  if (anyValue) {
    const double barW = 300.0;
    for (int k = 0; k < 60; ++k) {
      svg += format(
          "<rect class=\"scale\" x=\"%.1f\" y=\"%.1f\" width=\"%.2f\" height=\"12\" "
          "fill=\"%s\"/>\n",
          kLeft + k * barW / 60.0, legendTop + 8.0, barW / 60.0 + 0.3,
          viridisColour(k / 59.0).c_str());
    }
    const double ticks[3] = {lo, (lo + hi) / 2.0, hi};
    for (int k = 0; k < 3; ++k) {
      if (k == 1 && !(hi > lo)) continue;
      const double x = kLeft + (hi > lo ? (ticks[k] - lo) / (hi - lo) : k / 2.0) * barW;
      svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s</text>\n", x,
                    legendTop + 34.0, format("%.4g", ticks[k]).c_str());
    }
  }
  svg += format(
      "<rect x=\"%.0f\" y=\"%.0f\" width=\"24\" height=\"12\" fill=\"url(#novalue)\" "
      "stroke=\"#999999\" stroke-width=\"0.5\"/>\n",
      kLeft + 340.0, legendTop + 8.0);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">no value</text>\n", kLeft + 370.0, legendTop + 18.0);
  svg += format(
      "<rect class=\"never\" x=\"%.0f\" y=\"%.0f\" width=\"24\" height=\"12\" "
      "fill=\"url(#never)\" stroke=\"#999999\" stroke-width=\"0.5\"/>\n",
      kLeft + 440.0, legendTop + 8.0);
  svg +=
      format("<text x=\"%.0f\" y=\"%.0f\">never covered</text>\n", kLeft + 470.0, legendTop + 18.0);
  svg += format(
      "<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">Land outlines: Natural Earth "
      "(public domain).</text>\n",
      kLeft, legendTop + 56.0);
  svg += "</g>\n";
  // The scale bar below the frame, beside the note, clear of the cells.
  svg += svgScaleBar(kLeft + 330.0, legendTop + 58.0, frame.pxPerDegLat / kKmPerDeg,
                     std::min(180.0, width - kLeft - 330.0 - 80.0));
  svg += "</svg>\n";
  return svg;
}

}  // namespace kova
