// svgMap: an SVG map of a run: the point, the search circle (or the band's box), and every
// pass's ground track with its swath edges at the reported range.
//
// Given:    options  the query: point, dates, search kind
//           result   the radius searched and the passes
//           model    the swath model parameters the search used (BNDgetModParams)
// Returned: the SVG document, UTF-8.
// Notes:    Projection: plate carree centred on the point (for the band search on the
//           band's centre, 30.5 degrees, at the point's longitude), with longitudes scaled
//           by the cosine of the centre's latitude so that kilometres look alike both ways
//           near the centre. The frame spans 1.5 times the radius each way (at least the
//           radius plus 250 km; for the band, the band's half-height plus the radius plus
//           150 km), with a graticule labelled in degrees.
//           Each pass is one group (class "pass ascending" or "pass descending", data-orbit
//           the orbit number) holding: its swath between the edges at the reported range,
//           shaded; the two edges; the ground track (one polyline of class "track"); a dot
//           where the track crosses the point's meridian, the place of the listed time (the
//           search times the crossing of the point's longitude); a label with the
//           orbit and the UT date and time of the crossing; and a title with the full
//           record. The track is the reported segment only (the ascending or the descending
//           half of the orbit, ending at the maximum-latitude point), within reach of the
//           frame, computed by groundTrack from the orbit's maximum-latitude longitude:
//           the model in which the search decides coverage, so the point lies between the
//           edges drawn at the reported range. Ascending passes are blue and solid,
//           descending ones orange and dashed, so that they stay apart in grey too.
// Calls:    groundTrack, trackOffset.
#include "mission.h"
#include "planner.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;

// Canvas, px: the map frame is a square of kFrame px at (kLeft, kTop).
constexpr double kWidth = 760.0;
constexpr double kHeight = 840.0;
constexpr double kLeft = 70.0;
constexpr double kTop = 64.0;
constexpr double kFrame = 640.0;

// The band search's box, degrees (mission.h), and its centre's latitude.
constexpr double kBandMinLat = kova::mission::kBandMinLat;
constexpr double kBandMaxLat = kova::mission::kBandMaxLat;
constexpr double kBandHalfWidth = kova::mission::kBandHalfWidth;
constexpr double kBandCentreLat = (kBandMinLat + kBandMaxLat) / 2.0;

// Samples per frame height along a track: steps of a few pixels.
constexpr double kSamplesPerFrame = 100.0;

std::string format(const char *fmt, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

std::string xmlText(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

double foldLongitude(double lon) {
  double folded = std::fmod(lon, 360.0);
  if (folded > 180.0) folded -= 360.0;
  if (folded <= -180.0) folded += 360.0;
  return folded;
}

// "30.5°N", "80°W", "0°", "180°": a step of 0.5 degree needs one decimal, else none.
std::string degreeLabel(double value, bool latitude) {
  const double v = latitude ? value : foldLongitude(value);
  const double magnitude = std::fabs(v);
  std::string number = std::fabs(magnitude - std::round(magnitude)) < 1e-9
                           ? format("%.0f", magnitude)
                           : format("%.1f", magnitude);
  std::string hemisphere;
  if (magnitude > 1e-9 && !(!latitude && std::fabs(magnitude - 180.0) < 1e-9)) {
    hemisphere = latitude ? (v > 0 ? "N" : "S") : (v > 0 ? "E" : "W");
  }
  return number + "\u00B0" + hemisphere;
}

// The smallest graticule step that keeps at most eight lines across the span, degrees.
double graticuleStep(double span) {
  for (double step : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
    if (span / step <= 8.0) return step;
  }
  return 45.0;
}

struct Projection {
  double lat0, lon0;  // the centre, degrees (lon0 folded into -180 .. 180)
  double halfLat, halfLon;  // the frame's half-extent, degrees
  double pxPerDegLat, pxPerDegLon;

  double x(double lon) const { return kLeft + kFrame / 2 + (lon - lon0) * pxPerDegLon; }
  double y(double lat) const { return kTop + kFrame / 2 - (lat - lat0) * pxPerDegLat; }
  bool inside(double px, double py, double inset) const {
    return px >= kLeft + inset && px <= kLeft + kFrame - inset && py >= kTop + inset &&
           py <= kTop + kFrame - inset;
  }
};

std::string pointList(const Projection &pr, const std::vector<GeoPoint> &points) {
  std::string list;
  for (const GeoPoint &p : points) {
    list += format("%s%.1f,%.1f", list.empty() ? "" : " ", pr.x(p.lon), pr.y(p.lat));
  }
  return list;
}

// The point at great-circle distance `distance` (degrees of arc) and bearing `bearing`
// (degrees from north) from (lat, lon), on the sphere.
GeoPoint destination(double lat, double lon, double distance, double bearing) {
  const double p1 = lat * kRadPerDeg;
  const double d = distance * kRadPerDeg;
  const double b = bearing * kRadPerDeg;
  const double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) *
                              std::cos(b));
  const double dl = std::atan2(std::sin(b) * std::sin(d) * std::cos(p1),
                               std::cos(d) - std::sin(p1) * std::sin(p2));
  return {p2 / kRadPerDeg, lon + dl / kRadPerDeg};
}

}  // namespace

std::string svgMap(const PlannerOptions &options, const SearchResult &result,
                   const SwathModel &model) {
  const double kmPerDeg = static_cast<double>(model.kmPerDeg);
  const double radius = static_cast<double>(result.radiusUsed);
  const double pointLat = static_cast<double>(options.latitude);
  const double pointLon = foldLongitude(static_cast<double>(options.longitude));

  Projection pr{};
  pr.lat0 = options.band ? kBandCentreLat : pointLat;
  pr.lon0 = pointLon;
  const double halfKm = options.band
                            ? (kBandMaxLat - kBandCentreLat) * kmPerDeg + radius + 150.0
                            : std::max(1.5 * radius, radius + 250.0);
  const double cosLat = std::max(0.1, std::cos(pr.lat0 * kRadPerDeg));
  pr.halfLat = halfKm / kmPerDeg;
  pr.halfLon = pr.halfLat / cosLat;
  pr.pxPerDegLat = kFrame / (2.0 * pr.halfLat);
  pr.pxPerDegLon = kFrame / (2.0 * pr.halfLon);

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
                kWidth, kHeight, kWidth, kHeight);
  svg += "<style>\n"
         "  .ascending { stroke: #1f5fbf; fill: #1f5fbf; }\n"
         "  .descending { stroke: #d0561b; fill: #d0561b; }\n"
         "  .swath { stroke: none; fill-opacity: 0.07; }\n"
         "  .edge { fill: none; stroke-width: 0.7; stroke-opacity: 0.55; }\n"
         "  .track { fill: none; stroke-width: 1.6; }\n"
         "  .descending .track, .descending .edge, .key-descending { stroke-dasharray: 7 3; }\n"
         "  .crossing { stroke: #ffffff; stroke-width: 0.8; }\n"
         "  .label { stroke: none; font-size: 9.5px; }\n"
         "  .grid { stroke: #b8b8b8; stroke-width: 0.6; fill: none; }\n"
         "  .gridlabel { fill: #555555; font-size: 11px; }\n"
         "  .circle { fill: none; stroke: #222222; stroke-width: 1.4; stroke-dasharray: 3 3; }\n"
         "  .point { fill: #d01010; stroke: #ffffff; stroke-width: 1.2; }\n"
         "</style>\n";
  svg += format("<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n",
                kWidth, kHeight);

  // Title: what was searched.
  const std::string where = degreeLabel(pointLat, true) + " " + degreeLabel(pointLon, false);
  const std::string dates = format("%04d-%02d-%02d to %04d-%02d-%02d", options.start.year,
                                   options.start.month, options.start.day, options.stop.year,
                                   options.stop.month, options.stop.day);
  const std::string count = format("%zu pass%s", result.passes.size(),
                                   result.passes.size() == 1 ? "" : "es");
  const std::string title = "KOVA passes " + dates;
  const std::string subtitle = options.band
      ? format("%s whose swath meets the band 24-37\u00B0N within 5\u00B0 of %s, in 20 km "
               "steps up to %.0f km", count.c_str(), degreeLabel(pointLon, false).c_str(),
               radius)
      : format("%s within %.0f km of %s; labels: orbit, UT date and time of the crossing",
               count.c_str(), radius, where.c_str());
  svg += format("<text x=\"%.0f\" y=\"26\" font-size=\"16px\" font-weight=\"bold\">%s</text>\n",
                kLeft, xmlText(title).c_str());
  svg += format("<text x=\"%.0f\" y=\"46\" font-size=\"11.5px\" fill=\"#333333\">%s</text>\n",
                kLeft, xmlText(subtitle).c_str());

  svg += format("<clipPath id=\"frame\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
                "height=\"%.1f\"/></clipPath>\n", kLeft, kTop, kFrame, kFrame);

  // Graticule, labelled along the left and bottom sides.
  svg += "<g class=\"graticule\">\n";
  const double latStep = graticuleStep(2.0 * pr.halfLat);
  for (double lat = std::ceil((pr.lat0 - pr.halfLat) / latStep) * latStep;
       lat <= pr.lat0 + pr.halfLat + 1e-9; lat += latStep) {
    if (lat < -90.0 || lat > 90.0) continue;
    const double y = pr.y(lat);
    svg += format("<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n",
                  kLeft, y, kLeft + kFrame, y);
    svg += format("<text class=\"gridlabel\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s"
                  "</text>\n", kLeft - 5.0, y + 4.0, degreeLabel(lat, true).c_str());
  }
  const double lonStep = graticuleStep(2.0 * pr.halfLon);
  for (double lon = std::ceil((pr.lon0 - pr.halfLon) / lonStep) * lonStep;
       lon <= pr.lon0 + pr.halfLon + 1e-9; lon += lonStep) {
    const double x = pr.x(lon);
    svg += format("<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n",
                  x, kTop, x, kTop + kFrame);
    svg += format("<text class=\"gridlabel\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s"
                  "</text>\n", x, kTop + kFrame + 16.0, degreeLabel(lon, false).c_str());
  }
  svg += "</g>\n";

  svg += "<g clip-path=\"url(#frame)\">\n";

  // The passes.
  const double trackStep = 2.0 * pr.halfLat / kSamplesPerFrame;
  for (const PassRecord &pass : result.passes) {
    const kova::Pass &r = pass.pass;
    std::vector<TrackSample> samples =
        groundTrack(model, r.lonMaxLat, static_cast<double>(r.rangeKm),
                    pass.ascending ? -180.0 : 0.0, pass.ascending ? 0.0 : 180.0, trackStep);
    // Every longitude within 180 degrees of the centre's: the fold falls on the far side
    // of the globe, never in the frame.
    for (TrackSample &sample : samples) {
      for (GeoPoint *p : {&sample.centre, &sample.north, &sample.south}) {
        p->lon = pr.lon0 + foldLongitude(p->lon - pr.lon0);
      }
    }
    // Only what reaches the frame (with a margin): along one half of an orbit the track
    // and its edges run steadily east, and north (ascending) or south (descending), over
    // less than a turn of the globe, so the samples in view are one run; one more on each
    // side, unless it lies across the fold, carries the lines to the border.
    const auto inView = [&](const GeoPoint &p) {
      return pr.inside(pr.x(p.lon), pr.y(p.lat), -20.0);
    };
    std::size_t firstInView = samples.size();
    std::size_t lastInView = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      if (inView(samples[k].centre) || inView(samples[k].north) || inView(samples[k].south)) {
        firstInView = std::min(firstInView, k);
        lastInView = k;
      }
    }
    if (firstInView == samples.size()) {  // out of sight (the search says it is not): the
      firstInView = 0;                     // track's first stretch stands for it
      lastInView = 0;
    }
    const auto sameSide = [&](std::size_t a, std::size_t b) {
      return std::fabs(samples[a].centre.lon - samples[b].centre.lon) < 180.0;
    };
    if (firstInView > 0 && sameSide(firstInView - 1, firstInView)) --firstInView;
    if (lastInView + 1 < samples.size() && sameSide(lastInView + 1, lastInView)) ++lastInView;
    if (firstInView == lastInView && lastInView + 1 < samples.size()) ++lastInView;
    std::vector<GeoPoint> centre, north, south;
    for (std::size_t k = firstInView; k <= lastInView; ++k) {
      centre.push_back(samples[k].centre);
      north.push_back(samples[k].north);
      south.push_back(samples[k].south);
    }
    std::vector<GeoPoint> swath = north;
    swath.insert(swath.end(), south.rbegin(), south.rend());

    const char *segment = pass.ascending ? "ascending" : "descending";
    const std::string label = format("%d  %s", r.orbit, std::string(r.utText).substr(5).c_str());
    svg += format("<g class=\"pass %s\" data-orbit=\"%d\">\n", segment, r.orbit);
    std::string closest;  // the model's distance from the point (point search only)
    if (!options.band) {
      const TrackOffset offset =
          trackOffset(model, r.lonMaxLat, pass.ascending, pointLat, pointLon);
      if (offset.found) closest = format(" (track %.0f km away)", std::fabs(offset.offsetKm));
    }
    svg += format("<title>Orbit %d, %s, within %d km%s%s%s, %s, local mean solar time "
                  "%s</title>\n", r.orbit, segment, r.rangeKm, closest.c_str(),
                  pass.direction.empty() ? "" : ", track to the ", pass.direction.c_str(),
                  pass.crossingUtc.c_str(), pass.lmst.c_str());
    svg += "<polygon class=\"swath\" points=\"" + pointList(pr, swath) + "\"/>\n";
    svg += "<polyline class=\"edge\" points=\"" + pointList(pr, north) + "\"/>\n";
    svg += "<polyline class=\"edge\" points=\"" + pointList(pr, south) + "\"/>\n";
    svg += "<polyline class=\"track\" points=\"" + pointList(pr, centre) + "\"/>\n";
    // The dot where the track crosses the point's meridian: the place of the listed
    // time, which the search counts from the point's longitude alone.
    for (std::size_t k = 0; k + 1 < centre.size(); ++k) {
      const double a = centre[k].lon - pointLon;
      const double b = centre[k + 1].lon - pointLon;
      if ((a <= 0.0 && b > 0.0) || (a >= 0.0 && b < 0.0)) {
        const double w = a / (a - b);
        const double lat = centre[k].lat + w * (centre[k + 1].lat - centre[k].lat);
        svg += format("<circle class=\"crossing\" cx=\"%.1f\" cy=\"%.1f\" r=\"2.6\"/>\n",
                      pr.x(pointLon), pr.y(lat));
        break;
      }
    }
    // The label along the track, inside the frame: where an ascending track enters it
    // (left or bottom side), where a descending one leaves it (right or bottom side), so
    // that the two kinds of label gather on different sides.
    for (std::size_t n = 0; n + 1 < centre.size(); ++n) {
      const std::size_t k = pass.ascending ? n : centre.size() - 1 - n;
      const std::size_t j = pass.ascending ? k + 1 : k - 1;  // the neighbour inward
      const double x0 = pr.x(centre[k].lon);
      const double y0 = pr.y(centre[k].lat);
      if (!pr.inside(x0, y0, 4.0)) continue;
      const double x1 = pr.x(centre[j].lon);
      const double y1 = pr.y(centre[j].lat);
      double angle = std::atan2(y1 - y0, x1 - x0) / kRadPerDeg;
      if (angle > 90.0) angle -= 180.0;
      if (angle < -90.0) angle += 180.0;
      // The text runs from the border inward: it starts there when inward is to the right.
      const bool inwardRight = x1 >= x0;
      svg += format("<text class=\"label\" transform=\"translate(%.1f,%.1f) rotate(%.1f)\" "
                    "x=\"%.0f\" y=\"-3\" text-anchor=\"%s\">%s</text>\n", x0, y0, angle,
                    inwardRight ? 4.0 : -4.0, inwardRight ? "start" : "end",
                    xmlText(label).c_str());
      break;
    }
    svg += "</g>\n";
  }

  // The search circle, or the band's box, and the point.
  if (options.band) {
    const std::vector<GeoPoint> box = {
        {kBandMinLat, pointLon - kBandHalfWidth}, {kBandMinLat, pointLon + kBandHalfWidth},
        {kBandMaxLat, pointLon + kBandHalfWidth}, {kBandMaxLat, pointLon - kBandHalfWidth}};
    svg += "<polygon class=\"circle\" points=\"" + pointList(pr, box) + "\"/>\n";
  } else {
    std::vector<GeoPoint> circle;
    for (int b = 0; b < 360; b += 2) {
      circle.push_back(destination(pointLat, pointLon, radius / kmPerDeg, b));
    }
    svg += "<polygon class=\"circle\" points=\"" + pointList(pr, circle) + "\"/>\n";
  }
  svg += format("<circle class=\"point\" cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\"/>\n",
                pr.x(pointLon), pr.y(pointLat));
  svg += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"11px\" font-weight=\"bold\" "
                "fill=\"#d01010\">%s</text>\n", pr.x(pointLon) + 8.0, pr.y(pointLat) - 7.0,
                xmlText(where).c_str());
  if (result.passes.empty()) {
    svg += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"16px\" text-anchor=\"middle\" "
                  "fill=\"#444444\">No passes found</text>\n", kLeft + kFrame / 2,
                  kTop + kFrame / 4);
  }
  svg += "</g>\n";
  svg += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
                "stroke=\"#333333\" stroke-width=\"1\"/>\n", kLeft, kTop, kFrame, kFrame);

  // Legend.
  const double ly = kTop + kFrame + 42.0;
  svg += "<g class=\"legend\" font-size=\"11px\">\n";
  svg += format("<line class=\"ascending track\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" "
                "y2=\"%.0f\" stroke-width=\"1.6\"/>\n", kLeft, ly, kLeft + 30, ly);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">ascending pass</text>\n", kLeft + 36, ly + 4);
  svg += format("<line class=\"descending track key-descending\" x1=\"%.0f\" y1=\"%.0f\" "
                "x2=\"%.0f\" y2=\"%.0f\" stroke-width=\"1.6\"/>\n",
                kLeft + 150, ly, kLeft + 180, ly);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">descending pass</text>\n", kLeft + 186, ly + 4);
  svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"30\" height=\"10\" fill=\"#1f5fbf\" "
                "fill-opacity=\"0.15\" stroke=\"#1f5fbf\" stroke-opacity=\"0.55\" "
                "stroke-width=\"0.7\"/>\n", kLeft + 310, ly - 5);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">swath to the reported range</text>\n",
                kLeft + 346, ly + 4);
  svg += format("<line class=\"circle\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\"/>\n",
                kLeft, ly + 22, kLeft + 30, ly + 22);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">%s</text>\n", kLeft + 36, ly + 26,
                options.band ? "band searched (24-37\u00B0N, 5\u00B0 either side)"
                             : format("search radius %.0f km", radius).c_str());
  svg += format("<circle class=\"point\" cx=\"%.0f\" cy=\"%.0f\" r=\"4.5\"/>\n", kLeft + 315,
                ly + 22);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">the point %s</text>\n", kLeft + 326, ly + 26,
                xmlText(where).c_str());
  svg += format("<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">Dot on a track: where it "
                "crosses the %s meridian, at the labelled time (UTC).</text>\n", kLeft,
                ly + 48, options.band ? "given longitude's" : "point's");
  svg += format("<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">Tracks from the swath model: "
                "inclination %s\u00B0, period %s s, Earth rate %s\u00B0/s, precession "
                "%s\u00B0 per orbit.</text>\n", kLeft, ly + 64,
                shortestReal(model.inclination).c_str(), shortestReal(model.period).c_str(),
                shortestReal(model.earthRate).c_str(), shortestReal(model.precession).c_str());
  svg += "</g>\n";
  svg += "</svg>\n";
  return svg;
}
