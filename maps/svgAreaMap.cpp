// svgAreaMap: an SVG map of an area of interest, its cells shaded by how often each is seen,
// beside the curve of the area seen at least once.
//
// Given:    in  the area's bounding box and outline rings (degrees, longitudes contiguous,
//               east up to west + 360), its cells (edges, degrees, and the passes that see
//               each), the curve (hours from the window's start, fraction of the area seen
//               at least once by then, 0 .. 1), the window's length (hours), the fraction
//               seen by the end and the time until all is seen (when it is), a heading and
//               the land (may be null)
// Returned: the SVG document, UTF-8, 1160 px wide:
//           on the left the area in a plate carree frame (longitudes scaled by the cosine of
//           the middle latitude, fitted into 540 x 540 px, a margin of a tenth of the area's
//           extent round it): the land shaded beneath (svgLandLayer), each cell a rect over
//           its edges (group "cells", data-max the most passes of a cell; per cell data-seen)
//           filled on the viridis scale from 1 to that most, cells no pass sees grey and
//           hatched (class "never"), the coastlines drawn again over the cells as outlines,
//           the area's outline (group "outline"), a graticule and a scale bar below;
//           on the right the curve (group "curve", data-fraction the fraction seen by the
//           end): the fraction seen as a step line from 0 at the window's start to the
//           window's end, axes in percent and in hours (days past three days), and a dashed
//           line where all of the area is first seen;
//           below the map a legend (group "legend"): the colour scale with 1, the middle and
//           the most passes, "never seen", and the outline's line.
// Notes:    1. The colour of a cell is (seen - 1) / (most - 1) along viridis, so one pass is
//              the scale's dark end whatever the most; an area whose cells are all seen as
//              often as each other is drawn at the bright end.
//           2. A bounding box that is not usable (south not below north, west not below
//              east, wider than 360 degrees) gives a map saying so rather than a division
//              by zero.
// Calls:    svgLandLayer, svgFrameGraticule, viridisColour, svgScaleBar, maptext::format,
//           kmlXmlText.
#include <algorithm>
#include <cmath>

#include "map_text.h"
#include "maps.h"

namespace kova {

using kova::kmlXmlText;
using maptext::format;

namespace {

constexpr double kLeft = 70.0;     // the map frame's left edge, px
constexpr double kTop = 70.0;      // the frame's and the chart's top edge, px
constexpr double kBox = 540.0;     // the frame's largest side, px
constexpr double kWidth = 1160.0;  // the picture's width, px
constexpr double kChartLeft = 720.0;
constexpr double kChartWidth = 400.0;
constexpr double kChartHeight = 280.0;
constexpr double kKmPerDeg = 111.195;  // a degree of arc on the mean Earth radius, 6371.0 km

// A round step for about five ticks over span (1, 2 or 5 times a power of ten).
double tickStep(double span) {
  const double raw = span / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10.0 * power;
}

std::string hoursText(double hours) {
  return std::fabs(hours - std::round(hours)) < 0.05 ? format("%.0f", hours)
                                                     : format("%.1f", hours);
}

// The chart of the fraction seen against time, with its axes.
std::string curveChart(const AreaMapInput &in) {
  const double window = in.windowHours > 0.0 ? in.windowHours : 1.0;
  const bool inDays = window > 72.0;
  const double unit = inDays ? 24.0 : 1.0;  // hours per tick unit
  const double x0 = kChartLeft, y0 = kTop + kChartHeight;
  const auto x = [&](double hours) {
    return x0 + std::clamp(hours, 0.0, window) / window * kChartWidth;
  };
  const auto y = [&](double fraction) {
    return y0 - std::clamp(fraction, 0.0, 1.0) * kChartHeight;
  };

  std::string svg = format("<g class=\"curve\" data-fraction=\"%s\" font-size=\"11px\">\n",
                           shortestReal(in.fractionSeen).c_str());
  svg += format(
      "<text x=\"%.0f\" y=\"%.0f\" font-size=\"13px\" font-weight=\"bold\">Fraction of the "
      "area seen at least once</text>\n",
      x0, kTop - 14.0);
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#fafafa\" "
      "stroke=\"#333333\" stroke-width=\"1\"/>\n",
      x0, kTop, kChartWidth, kChartHeight);
  for (int percent = 0; percent <= 100; percent += 25) {
    const double py = y(percent / 100.0);
    svg += format(
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#dddddd\" "
        "stroke-width=\"0.6\"/>\n",
        x0, py, x0 + kChartWidth, py);
    svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#555555\">%d%%</text>\n",
                  x0 - 5.0, py + 4.0, percent);
  }
  const double step = tickStep(window / unit);
  for (double t = 0.0; t <= window / unit + 1e-9; t += step) {
    const double px = x(t * unit);
    svg += format(
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333333\" "
        "stroke-width=\"0.8\"/>\n",
        px, y0, px, y0 + 4.0);
    svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#555555\">%s</text>\n",
                  px, y0 + 16.0, hoursText(t).c_str());
  }
  svg += format(
      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" fill=\"#333333\">%s since the "
      "window's start</text>\n",
      x0 + kChartWidth / 2.0, y0 + 34.0, inDays ? "days" : "hours");

  // The step line: flat until each pass that adds to the area, then up to its fraction.
  std::string d = format("M%.2f,%.2f", x(0.0), y(0.0));
  for (const AreaMapStep &s : in.curve) d += format(" H%.2f V%.2f", x(s.hours), y(s.fraction));
  d += format(" H%.2f", x(window));
  svg += "<path class=\"curve-line\" fill=\"none\" stroke=\"" + viridisColour(0.3) +
         "\" stroke-width=\"2\" stroke-linejoin=\"round\" d=\"" + d + "\"/>\n";
  for (const AreaMapStep &s : in.curve) {
    svg += format(
        "<circle class=\"curve-pass\" cx=\"%.2f\" cy=\"%.2f\" r=\"2.2\" fill=\"%s\" "
        "data-hours=\"%s\" data-fraction=\"%s\"/>\n",
        x(s.hours), y(s.fraction), viridisColour(0.3).c_str(), shortestReal(s.hours).c_str(),
        shortestReal(s.fraction).c_str());
  }
  if (in.hasTimeToFull) {
    const double px = x(in.timeToFullH);
    svg += format(
        "<line class=\"full\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
        "stroke=\"#b2182b\" stroke-width=\"1\" stroke-dasharray=\"4 3\"/>\n",
        px, kTop, px, y0);
    const bool right = px < x0 + kChartWidth * 0.6;
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" fill=\"#b2182b\">all seen after %s "
        "h</text>\n",
        right ? px + 4.0 : px - 4.0, y(0.5), right ? "start" : "end",
        hoursText(in.timeToFullH).c_str());
  }
  svg += format(
      "<text x=\"%.1f\" y=\"%.1f\" fill=\"#333333\">Seen by the end: %.1f%% of the area%s</text>\n",
      x0, y0 + 56.0, in.fractionSeen * 100.0,
      in.hasTimeToFull ? "" : "; not all of it within the window");
  svg += "</g>\n";
  return svg;
}

}  // namespace

std::string svgAreaMap(const AreaMapInput &in) {
  const double areaLat = in.north - in.south;
  const double areaLon = in.east - in.west;
  const bool valid = std::isfinite(areaLat) && std::isfinite(areaLon) && areaLat > 0.0 &&
                     areaLon > 0.0 && areaLon <= 360.0 && in.south >= -90.0 && in.north <= 90.0;
  // The frame: the area with a tenth of its extent (at least a quarter of a degree) round it.
  const double marginLat = std::max(0.25, areaLat / 10.0);
  const double marginLon = std::max(0.25, areaLon / 10.0);
  const double south = valid ? std::max(-90.0, in.south - marginLat) : -1.0;
  const double north = valid ? std::min(90.0, in.north + marginLat) : 1.0;
  const double west = valid ? in.west - marginLon : -1.0;
  const double east = valid ? std::min(in.west + 360.0, in.east + marginLon) : 1.0;
  const double spanLat = north - south;
  const double spanLon = east - west;
  const double midLat = (north + south) / 2.0;
  const double cosLat = std::max(0.1, std::cos(midLat * maptext::kRadPerDeg));
  double w = kBox, h = kBox;
  const double aspect = spanLon * cosLat / spanLat;
  if (aspect >= 1.0) {
    h = std::max(kBox / aspect, 120.0);
  } else {
    w = std::max(kBox * aspect, 120.0);
  }
  const MapFrame frame{kLeft, kTop, w, h, (west + east) / 2.0, midLat, w / spanLon, h / spanLat};
  const double legendTop = kTop + h + 62.0;
  const double height = std::max(legendTop + 60.0, kTop + kChartHeight + 90.0);

  std::int32_t most = 0;
  for (const AreaMapCell &c : in.cells) most = std::max(most, c.timesSeen);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
      kWidth, height, kWidth, height);
  svg +=
      "<defs><pattern id=\"never\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
      "<rect width=\"6\" height=\"6\" fill=\"#9a9a9a\"/><path d=\"M0,0 L6,6\" "
      "stroke=\"#7a7a7a\" stroke-width=\"0.8\"/></pattern></defs>\n";
  svg += format("<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", kWidth,
                height);
  svg += format("<text x=\"%.0f\" y=\"26\" font-size=\"16px\" font-weight=\"bold\">%s</text>\n",
                kLeft, kmlXmlText(in.title.empty() ? "KOVA area coverage" : in.title).c_str());
  svg += format(
      "<text class=\"subtitle\" x=\"%.0f\" y=\"46\" font-size=\"11.5px\" fill=\"#333333\">"
      "%zu cells, each shaded by the passes that see it</text>\n",
      kLeft, in.cells.size());
  if (!valid) {
    svg += format(
        "<text x=\"%.0f\" y=\"%.0f\" font-size=\"14px\" fill=\"#444444\">"
        "Not an area: south below north and west below east are needed.</text>\n</svg>\n",
        kLeft, kTop + 40.0);
    return svg;
  }
  svg += format(
      "<clipPath id=\"frame\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
      "height=\"%.1f\"/></clipPath>\n",
      kLeft, kTop, w, h);
  svg += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#dbe9f4\"/>\n",
                kLeft, kTop, w, h);
  if (in.land != nullptr) svg += svgLandLayer(*in.land, frame, true, "frame");

  svg += format(
      "<g class=\"cells\" clip-path=\"url(#frame)\" shape-rendering=\"crispEdges\" "
      "data-max=\"%d\">\n",
      static_cast<int>(most));
  for (const AreaMapCell &c : in.cells) {
    const double x0 = frame.x(c.west);
    const double y0 = frame.y(c.north);
    const double cw = frame.x(c.east) - x0;
    const double ch = frame.y(c.south) - y0;
    const double t = most > 1 ? static_cast<double>(c.timesSeen - 1) / (most - 1) : 1.0;
    const std::string fill = c.timesSeen <= 0 ? "url(#never)" : viridisColour(t);
    svg += format(
        "<rect%s x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\" "
        "fill-opacity=\"0.85\" data-seen=\"%d\"/>\n",
        c.timesSeen <= 0 ? " class=\"never\"" : "", x0, y0, cw + 0.05, ch + 0.05, fill.c_str(),
        static_cast<int>(c.timesSeen));
  }
  svg += "</g>\n";
  if (in.land != nullptr) {
    std::string coast = svgLandLayer(*in.land, frame, false, "frame");
    const std::size_t id = coast.find("id=\"land\"");
    if (id != std::string::npos) coast.replace(id, 9, "id=\"coast\"");
    svg += coast;
  }

  // The area's outline, each ring as given (holes included).
  svg +=
      "<g class=\"outline\" clip-path=\"url(#frame)\" fill=\"none\" stroke=\"#b2182b\" "
      "stroke-width=\"1.6\" stroke-linejoin=\"round\">\n";
  for (const std::vector<GeoPoint> &ring : in.rings) {
    if (ring.empty()) continue;
    std::string d;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      d += format("%s%.2f,%.2f", k == 0 ? "M" : " L", frame.x(ring[k].lon), frame.y(ring[k].lat));
    }
    svg += "<path d=\"" + d + " Z\"/>\n";
  }
  svg += "</g>\n";

  // Graticule.
  svg += svgFrameGraticule(frame, south, north, west, east);
  svg += svgScaleBar(kLeft + w - std::min(w, 200.0), kTop + h + 40.0, frame.pxPerDegLat / kKmPerDeg,
                     std::min(w, 200.0) - 10.0);

  // Legend.
  svg += "<g class=\"legend\" font-size=\"11px\">\n";
  svg += format("<text x=\"%.0f\" y=\"%.0f\">passes that see each cell</text>\n", kLeft, legendTop);
  double after = kLeft;
  if (most >= 1) {
    const double barW = 220.0;
    for (int k = 0; k < 44; ++k) {
      svg += format(
          "<rect class=\"scale\" x=\"%.1f\" y=\"%.1f\" width=\"%.2f\" height=\"12\" "
          "fill=\"%s\"/>\n",
          kLeft + k * barW / 44.0, legendTop + 8.0, barW / 44.0 + 0.3,
          viridisColour(k / 43.0).c_str());
    }
    const int middle = (1 + most) / 2;
    const int ticks[3] = {1, middle, static_cast<int>(most)};
    const double place[3] = {0.0, most > 1 ? static_cast<double>(middle - 1) / (most - 1) : 0.5,
                             1.0};
    for (int k = 0; k < 3; ++k) {
      if (k == 1 && (middle == 1 || middle == most)) continue;
      if (k == 2 && most == 1) continue;
      svg += format("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"%s\" class=\"tick\">%d</text>\n",
                    kLeft + place[k] * barW, legendTop + 34.0,
                    k == 0 ? "start" : (k == 2 ? "end" : "middle"), ticks[k]);
    }
    after = kLeft + barW + 20.0;
  }
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"12\" fill=\"url(#never)\"/>\n"
      "<text x=\"%.1f\" y=\"%.1f\">never seen</text>\n",
      after, legendTop + 8.0, after + 19.0, legendTop + 18.0);
  svg += format(
      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#b2182b\" "
      "stroke-width=\"1.6\"/>\n<text x=\"%.1f\" y=\"%.1f\">the area</text>\n",
      after + 100.0, legendTop + 14.0, after + 120.0, legendTop + 14.0, after + 125.0,
      legendTop + 18.0);
  svg += "</g>\n";

  svg += curveChart(in);
  svg += "</svg>\n";
  return svg;
}

}  // namespace kova
