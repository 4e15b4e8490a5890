// svgMap: an SVG map of a run: land, the point, the search circle (or the band's box), every
// pass's ground track with its swath edges at the reported range, labels that never overlap,
// and a distance scale.
//
// Given:    request   the query: dates, search kind
//           point     the point as searched, the radius searched and the passes
//           model     the swath model parameters the search used (BNDgetModParams)
//           settings  the land outlines and a progress callback (null: neither)
// Returned: the SVG document, UTF-8.
// Notes:    Projection: plate carree centred on the point (for the band search on the
//           band's centre, 30.5 degrees, at the point's longitude), with longitudes scaled
//           by the cosine of the centre's latitude so that kilometres look alike both ways
//           near the centre. The frame spans 1.5 times the radius each way (at least the
//           radius plus 250 km; for the band, the band's half-height plus the radius plus
//           150 km), with a graticule labelled in degrees, the land (svgLandLayer, group
//           id="land", clipped to the frame) and a scale bar in km (true at the centre's
//           latitude).
//           Each pass is one group (class "pass ascending" or "pass descending", data-orbit
//           the orbit number) holding: its swath between the edges at the reported range,
//           shaded; the two edges; the ground track (one polyline of class "track"); a dot
//           where the track crosses the point's meridian, the place of the listed time (the
//           search times the crossing of the point's longitude); and a title with the full
//           record. The track is the reported segment only (the ascending or the descending
//           half of the orbit, ending at the maximum-latitude point), within reach of the
//           frame, computed by groundTrack from the orbit's maximum-latitude longitude:
//           the model in which the search decides coverage, so the point lies between the
//           edges drawn at the reported range. Ascending passes are blue and solid,
//           descending ones orange and dashed, so that they stay apart in grey too.
//           Labels (class "label", in the group "labels"; data-orbit the orbit, data-number
//           its number or 0, data-box "x y w h", px, the box each occupies) carry the orbit and the UT date and time of the crossing, placed
//           along the track by placeLabels so that no two overlap and none covers the point,
//           its name or the scale bar; ascending labels are sought from where the track
//           enters the frame, descending ones from where it leaves. When they cannot all be
//           placed, the tracks are numbered instead (labels holding the number) and a table
//           beside the map (group "passtable", a row per pass: number, orbit, crossing time
//           UTC) names them.
//           Beyond kMapThinThreshold passes the tracks are drawn thin, without swaths, dots
//           or labels; beyond kMapDensityThreshold, as the density of tracks (a grid of 8 px
//           cells coloured by how many tracks cross each, on the viridis scale, the land
//           drawn over it as outlines); the subtitle says which. The swaths' shade thins as
//           they multiply (opacity 1/n, from 0.07 down to 0.02) so that the land stays
//           visible under them.
// Calls:    mapPassFrom, groundTrack, trackOffset, svgLandLayer, placeLabels,
//           labelTextWidth, svgScaleBar, viridisColour.
#include "mission.h"
#include "planner.h"

#include <algorithm>
#include <cmath>

#include "map_text.h"
#include "maps.h"

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;
using maptext::kRadPerDeg;
using maptext::xmlText;

namespace {

// Canvas, px: the map frame is a square of kFrame px at (kLeft, kTop); the table of numbered
// tracks, when there is one, takes kTableWidth px to its right.
constexpr double kWidth = 760.0;
constexpr double kHeight = 840.0;
constexpr double kLeft = 70.0;
constexpr double kTop = 64.0;
constexpr double kFrame = 640.0;
constexpr double kTableWidth = 250.0;

// The band search's box, degrees (mission.h), and its centre's latitude.
constexpr double kBandMinLat = kova::mission::kBandMinLat;
constexpr double kBandMaxLat = kova::mission::kBandMaxLat;
constexpr double kBandHalfWidth = kova::mission::kBandHalfWidth;
constexpr double kBandCentreLat = (kBandMinLat + kBandMaxLat) / 2.0;

// Samples per frame height along a track: steps of a few pixels.
constexpr double kSamplesPerFrame = 100.0;
// The coarse first look along a half orbit for the stretch near the frame, degrees of arc.
constexpr double kCoarseStep = 2.0;

constexpr double kLabelFont = 9.5;     // px
constexpr double kLabelHeight = 12.0;  // px, the box of a line of label text
constexpr double kDensityCell = 8.0;   // px

// The smallest graticule step that keeps at most eight lines across the span, degrees.
double graticuleStep(double span) {
  for (double step : {0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
    if (span / step <= 8.0) return step;
  }
  return 45.0;
}

struct Projection {
  double lat0, lon0;        // the centre, degrees (lon0 folded into -180 .. 180)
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
  list.reserve(points.size() * 12);
  for (const GeoPoint &p : points) {
    if (!list.empty()) list += ' ';
    list += format("%.1f,%.1f", pr.x(p.lon), pr.y(p.lat));
  }
  return list;
}

// The stretch of a pass's track and swath edges within reach of the frame.
struct TrackView {
  std::vector<GeoPoint> centre, north, south;
};

TrackView trackInView(const Projection &pr, const SwathModel &model, const MapPass &pass) {
  const double uLo = pass.ascending ? -180.0 : 0.0;
  const double uHi = pass.ascending ? 0.0 : 180.0;
  const double halfWidth = static_cast<double>(pass.rangeKm);
  // A coarse look for the stretch near the frame (with a margin of a few coarse steps),
  // then the fine samples of that stretch only.
  const double marginLat = pr.halfLat + 3.0 * kCoarseStep;
  const double marginLon =
      pr.halfLon + 3.0 * kCoarseStep / std::max(0.1, std::cos(pr.lat0 * kRadPerDeg));
  const std::vector<TrackSample> coarse =
      groundTrack(model, pass.lonMaxLat, halfWidth, uLo, uHi, kCoarseStep);
  double uFrom = uHi, uTo = uLo;
  for (const TrackSample &s : coarse) {
    if (std::fabs(s.centre.lat - pr.lat0) <= marginLat &&
        std::fabs(foldLongitude(s.centre.lon - pr.lon0)) <= marginLon) {
      uFrom = std::min(uFrom, s.u - kCoarseStep);
      uTo = std::max(uTo, s.u + kCoarseStep);
    }
  }
  if (uFrom > uTo) {  // out of sight (the search says it is not): the track's first
    uFrom = uLo;      // stretch stands for it
    uTo = uLo + kCoarseStep;
  }
  uFrom = std::max(uFrom, uLo);
  uTo = std::min(uTo, uHi);
  const double trackStep = 2.0 * pr.halfLat / kSamplesPerFrame;
  std::vector<TrackSample> samples =
      groundTrack(model, pass.lonMaxLat, halfWidth, uFrom, uTo, trackStep);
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
  const auto inView = [&](const GeoPoint &p) { return pr.inside(pr.x(p.lon), pr.y(p.lat), -20.0); };
  std::size_t firstInView = samples.size();
  std::size_t lastInView = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    if (inView(samples[k].centre) || inView(samples[k].north) || inView(samples[k].south)) {
      firstInView = std::min(firstInView, k);
      lastInView = k;
    }
  }
  if (firstInView == samples.size()) {
    firstInView = 0;
    lastInView = 0;
  }
  const auto sameSide = [&](std::size_t a, std::size_t b) {
    return std::fabs(samples[a].centre.lon - samples[b].centre.lon) < 180.0;
  };
  if (firstInView > 0 && sameSide(firstInView - 1, firstInView)) --firstInView;
  if (lastInView + 1 < samples.size() && sameSide(lastInView + 1, lastInView)) ++lastInView;
  if (firstInView == lastInView && lastInView + 1 < samples.size()) ++lastInView;
  TrackView view;
  for (std::size_t k = firstInView; k <= lastInView && k < samples.size(); ++k) {
    view.centre.push_back(samples[k].centre);
    view.north.push_back(samples[k].north);
    view.south.push_back(samples[k].south);
  }
  return view;
}

// Candidate boxes for a label of width w beside the track: at each track point in the
// frame, above and below it, to its right and its left; from where an ascending track
// enters the frame, or a descending one leaves it, onward.
std::vector<LabelBox> labelCandidates(const Projection &pr, const TrackView &view, bool ascending,
                                      double textWidth) {
  // Boxes on a half-pixel grid: exact in binary, so that the boxes written in the SVG are
  // the boxes checked here, and touching boxes stay touching when read back.
  const auto grid = [](double v) { return std::round(v * 2.0) / 2.0; };
  const double w = std::ceil(textWidth * 2.0) / 2.0;
  std::vector<LabelBox> boxes;
  const std::size_t n = view.centre.size();
  for (std::size_t i = 0; i < n; ++i) {
    const GeoPoint &p = view.centre[ascending ? i : n - 1 - i];
    const double x = grid(pr.x(p.lon));
    const double y = grid(pr.y(p.lat));
    if (!pr.inside(x, y, 2.0)) continue;
    boxes.push_back({x + 3.0, y - 2.0 - kLabelHeight, w, kLabelHeight});
    boxes.push_back({x - 3.0 - w, y - 2.0 - kLabelHeight, w, kLabelHeight});
    boxes.push_back({x + 3.0, y + 2.0, w, kLabelHeight});
    boxes.push_back({x - 3.0 - w, y + 2.0, w, kLabelHeight});
  }
  return boxes;
}

std::string labelText(const LabelBox &box, const std::string &cls, const std::string &text,
                      int orbit, int number) {
  return format(
      "<text class=\"label %s\" x=\"%.1f\" y=\"%.1f\" data-orbit=\"%d\" "
      "data-number=\"%d\" data-box=\"%.1f %.1f %.1f %.1f\">%s</text>\n",
      cls.c_str(), box.x + 0.5, box.y + kLabelHeight - 3.0, orbit, number, box.x, box.y, box.w,
      box.h, xmlText(text).c_str());
}

}  // namespace

std::string svgMap(const kova::PlanRequest &request, const kova::PlanPoint &point,
                   const SwathModel &model, const MapSettings *settings) {
  const double kmPerDeg = static_cast<double>(model.kmPerDeg);
  const double radius = static_cast<double>(point.radiusUsed);
  const double pointLat = static_cast<double>(point.latitude);
  const double pointLon = foldLongitude(static_cast<double>(point.longitude));

  std::vector<MapPass> passes;
  passes.reserve(point.passes.size());
  for (const PassRecord &pass : point.passes) passes.push_back(mapPassFrom(pass));
  const bool density = passes.size() > kMapDensityThreshold;
  const bool thin = !density && passes.size() > kMapThinThreshold;

  Projection pr{};
  pr.lat0 = request.band ? kBandCentreLat : pointLat;
  pr.lon0 = pointLon;
  const double halfKm = request.band ? (kBandMaxLat - kBandCentreLat) * kmPerDeg + radius + 150.0
                                     : std::max(1.5 * radius, radius + 250.0);
  const double cosLat = std::max(0.1, std::cos(pr.lat0 * kRadPerDeg));
  pr.halfLat = halfKm / kmPerDeg;
  pr.halfLon = pr.halfLat / cosLat;
  pr.pxPerDegLat = kFrame / (2.0 * pr.halfLat);
  pr.pxPerDegLon = kFrame / (2.0 * pr.halfLon);
  const MapFrame frame{kLeft,   kTop,    kFrame,         kFrame,
                       pr.lon0, pr.lat0, pr.pxPerDegLon, pr.pxPerDegLat};

  // The tracks first: the labels' placement decides the canvas (a table or none).
  std::vector<TrackView> views;
  views.reserve(density ? 0 : passes.size());
  for (std::size_t i = 0; i < passes.size() && !density; ++i) {
    views.push_back(trackInView(pr, model, passes[i]));
    if (settings != nullptr && settings->progress) settings->progress(i + 1, passes.size());
  }

  // Where labels may not go: the point and its name, the scale bar.
  const std::string where = degreeLabel(pointLat, true) + " " + degreeLabel(pointLon, false);
  const double px = pr.x(pointLon);
  const double py = pr.y(pointLat);
  const double nameWidth = labelTextWidth(where, 11.0) * 1.1;  // bold
  const std::vector<LabelBox> obstacles = {
      {px - 6.0, py - 6.0, 12.0, 12.0},
      {px + 6.0, py - 20.0, nameWidth + 4.0, 16.0},
      {kLeft + 4.0, kTop + kFrame - 34.0, 240.0, 30.0},  // the scale bar's corner
  };
  const LabelBox bounds{kLeft + 1.0, kTop + 1.0, kFrame - 2.0, kFrame - 2.0};
  std::vector<std::string> texts(passes.size());
  std::vector<std::vector<LabelBox>> candidates(passes.size());
  std::vector<int> chosen;
  bool numbered = false;
  if (!thin && !density && !passes.empty()) {
    for (std::size_t i = 0; i < passes.size(); ++i) {
      texts[i] = format("%d  %s", passes[i].orbit, passes[i].reportUt.substr(5).c_str());
      candidates[i] =
          labelCandidates(pr, views[i], passes[i].ascending, labelTextWidth(texts[i], kLabelFont));
    }
    chosen = placeLabels(candidates, obstacles, bounds);
    numbered = std::find(chosen.begin(), chosen.end(), -1) != chosen.end();
    if (numbered) {
      for (std::size_t i = 0; i < passes.size(); ++i) {
        texts[i] = format("%zu", i + 1);
        candidates[i] = labelCandidates(pr, views[i], passes[i].ascending,
                                        labelTextWidth(texts[i], kLabelFont) + 1.0);
      }
      chosen = placeLabels(candidates, obstacles, bounds);
    }
  }
  const double width = kWidth + (numbered ? kTableWidth : 0.0);

  std::string svg;
  svg.reserve(64 * 1024);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
      "viewBox=\"0 0 %.0f %.0f\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n",
      width, kHeight, width, kHeight);
  svg +=
      "<style>\n"
      "  .ascending { stroke: #1f5fbf; fill: #1f5fbf; }\n"
      "  .descending { stroke: #d0561b; fill: #d0561b; }\n"
      "  .swath { stroke: none; }\n"
      "  .edge { fill: none; stroke-width: 0.7; stroke-opacity: 0.55; }\n"
      "  .track { fill: none; stroke-width: 1.6; }\n"
      "  .thin .track { stroke-width: 0.6; stroke-opacity: 0.6; }\n"
      "  .descending .track, .descending .edge, .key-descending { stroke-dasharray: 7 3; }\n"
      "  .thin.descending .track { stroke-dasharray: 4 2; }\n"
      "  .crossing { stroke: #ffffff; stroke-width: 0.8; }\n"
      "  .label { font-size: 9.5px; stroke: #ffffff; stroke-width: 2.6px; "
      "stroke-opacity: 0.85; paint-order: stroke; }\n"
      "  .label.ascending { fill: #174a96; }\n"
      "  .label.descending { fill: #a8420f; }\n"
      "  .grid { stroke: #b8b8b8; stroke-width: 0.6; fill: none; }\n"
      "  .gridlabel { fill: #555555; font-size: 11px; }\n"
      "  .circle { fill: none; stroke: #222222; stroke-width: 1.4; stroke-dasharray: 3 3; }\n"
      "  .point { fill: #d01010; stroke: #ffffff; stroke-width: 1.2; }\n"
      "  .passtable { font-size: 10px; fill: #222222; }\n"
      "</style>\n";
  // The swaths' shade thins as they multiply, so that the land stays in sight under many.
  svg += format("<style>.swath { fill-opacity: %.3f; }</style>\n",
                std::max(0.02, std::min(0.07, 1.0 / std::max<std::size_t>(1, passes.size()))));
  svg += format("<rect x=\"0\" y=\"0\" width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", width,
                kHeight);

  // Title: what was searched, and how the passes are shown.
  const std::string dates =
      kova::isoDateText(*request.start) + " to " + kova::isoDateText(*request.stop);
  const std::string count = format("%zu pass%s", passes.size(), passes.size() == 1 ? "" : "es");
  const std::string title = "KOVA passes " + dates;
  const std::string found =
      request.band
          ? format(
                "%s whose swath meets the band 24-37\u00B0N within 5\u00B0 of %s, in 20 km "
                "steps up to %.0f km",
                count.c_str(), degreeLabel(pointLon, false).c_str(), radius)
          : format("%s within %.0f km of %s", count.c_str(), radius, where.c_str());
  std::string shown;
  if (density) {
    shown =
        format("more than %zu passes: shown as the density of their tracks", kMapDensityThreshold);
  } else if (thin) {
    shown =
        format("more than %zu passes: thin tracks, without swaths or labels", kMapThinThreshold);
  } else if (numbered) {
    shown = "tracks numbered as in the table";
  } else if (!request.band) {
    shown = "labels: orbit, UT date and time of the crossing";
  }
  const std::string subtitle = shown.empty() ? found : found + "; " + shown;
  svg += format("<text x=\"%.0f\" y=\"26\" font-size=\"16px\" font-weight=\"bold\">%s</text>\n",
                kLeft, xmlText(title).c_str());
  svg += format(
      "<text class=\"subtitle\" x=\"%.0f\" y=\"46\" font-size=\"11.5px\" "
      "fill=\"#333333\">%s</text>\n",
      kLeft, xmlText(subtitle).c_str());

  svg += format(
      "<clipPath id=\"frame\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
      "height=\"%.1f\"/></clipPath>\n",
      kLeft, kTop, kFrame, kFrame);
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" "
      "fill=\"#f3f7fa\"/>\n",
      kLeft, kTop, kFrame, kFrame);
  // Land under the tracks; over the density of tracks as outlines, which it would hide.
  const MapLand *land = settings != nullptr ? settings->land : nullptr;
  if (land != nullptr && !density) svg += svgLandLayer(*land, frame, true, "frame");

  // Graticule, labelled along the left and bottom sides.
  svg += "<g class=\"graticule\">\n";
  const double latStep = graticuleStep(2.0 * pr.halfLat);
  for (double lat = std::ceil((pr.lat0 - pr.halfLat) / latStep) * latStep;
       lat <= pr.lat0 + pr.halfLat + 1e-9; lat += latStep) {
    if (lat < -90.0 || lat > 90.0) continue;
    const double y = pr.y(lat);
    svg += format("<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kLeft,
                  y, kLeft + kFrame, y);
    svg += format(
        "<text class=\"gridlabel\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s"
        "</text>\n",
        kLeft - 5.0, y + 4.0, degreeLabel(lat, true).c_str());
  }
  const double lonStep = graticuleStep(2.0 * pr.halfLon);
  for (double lon = std::ceil((pr.lon0 - pr.halfLon) / lonStep) * lonStep;
       lon <= pr.lon0 + pr.halfLon + 1e-9; lon += lonStep) {
    const double x = pr.x(lon);
    svg += format("<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x,
                  kTop, x, kTop + kFrame);
    svg += format(
        "<text class=\"gridlabel\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%s"
        "</text>\n",
        x, kTop + kFrame + 16.0, degreeLabel(lon, false).c_str());
  }
  svg += "</g>\n";

  svg += "<g clip-path=\"url(#frame)\">\n";

  // The passes.
  std::size_t densityMax = 0;
  if (density) {
    const int cells = static_cast<int>(kFrame / kDensityCell);
    std::vector<std::size_t> counts(static_cast<std::size_t>(cells * cells), 0);
    std::vector<std::size_t> stamp(counts.size(), 0);
    // Every track is one and the same curve shifted east by its orbit's maximum-latitude
    // longitude (the model's orbit turns about the axis by that longitude, and latitude does
    // not depend on it): the curve is sampled once, and for each pass only the samples
    // whose latitude lies in the frame are shifted and counted.
    const double step = 2.0 * pr.halfLat / kSamplesPerFrame;
    const std::vector<TrackSample> curve = groundTrack(model, 0.0f, 0.0, -180.0, 180.0, step);
    std::vector<std::size_t> nearFrame;  // samples within the frame's latitudes (+ margin)
    for (std::size_t k = 0; k < curve.size(); ++k) {
      if (std::fabs(curve[k].centre.lat - pr.lat0) <= pr.halfLat + 2.0 * step) {
        nearFrame.push_back(k);
      }
    }
    for (std::size_t i = 0; i < passes.size(); ++i) {
      const double shift = static_cast<double>(passes[i].lonMaxLat);
      for (std::size_t n = 0; n + 1 < nearFrame.size(); ++n) {
        const std::size_t k = nearFrame[n];
        if (nearFrame[n + 1] != k + 1) continue;  // not neighbours along the curve
        if ((curve[k].u < 0.0) != passes[i].ascending && curve[k].u != 0.0) continue;
        const double lonA = pr.lon0 + foldLongitude(curve[k].centre.lon + shift - pr.lon0);
        const double lonB = lonA + (curve[k + 1].centre.lon - curve[k].centre.lon);
        const double x0 = pr.x(lonA), y0 = pr.y(curve[k].centre.lat);
        const double x1 = pr.x(lonB), y1 = pr.y(curve[k + 1].centre.lat);
        if ((x0 < kLeft && x1 < kLeft) || (x0 > kLeft + kFrame && x1 > kLeft + kFrame)) {
          continue;
        }
        const int steps = 1 + static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 2.0);
        for (int t = 0; t <= steps; ++t) {
          const double x = x0 + (x1 - x0) * t / steps - kLeft;
          const double y = y0 + (y1 - y0) * t / steps - kTop;
          if (x < 0 || y < 0 || x >= kFrame || y >= kFrame) continue;
          const std::size_t cell = static_cast<std::size_t>(
              static_cast<int>(y / kDensityCell) * cells + static_cast<int>(x / kDensityCell));
          if (stamp[cell] != i + 1) {
            stamp[cell] = i + 1;
            densityMax = std::max(densityMax, ++counts[cell]);
          }
        }
      }
      if (settings != nullptr && settings->progress) settings->progress(i + 1, passes.size());
    }
    svg += format(
        "<g class=\"density\" data-passes=\"%zu\" data-max=\"%zu\" "
        "fill-opacity=\"0.78\">\n",
        passes.size(), densityMax);
    for (int r = 0; r < cells; ++r) {
      for (int q = 0; q < cells; ++q) {
        const std::size_t n = counts[static_cast<std::size_t>(r * cells + q)];
        if (n == 0) continue;
        const double t = densityMax > 1 ? static_cast<double>(n - 1) / (densityMax - 1) : 1.0;
        svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"8\" height=\"8\" fill=\"%s\"/>\n",
                      kLeft + q * kDensityCell, kTop + r * kDensityCell, viridisColour(t).c_str());
      }
    }
    svg += "</g>\n";
    if (land != nullptr) svg += svgLandLayer(*land, frame, false, "frame");
  }
  for (std::size_t i = 0; i < passes.size() && !density; ++i) {
    const MapPass &pass = passes[i];
    const TrackView &view = views[i];
    const char *segment = pass.ascending ? "ascending" : "descending";
    svg += format("<g class=\"pass %s%s\" data-orbit=\"%d\">\n", segment, thin ? " thin" : "",
                  pass.orbit);
    std::string closest;  // the model's distance from the point (point search only)
    if (!request.band && !thin) {
      const TrackOffset offset =
          trackOffset(model, pass.lonMaxLat, pass.ascending, pointLat, pointLon);
      if (offset.found) closest = format(" (track %.0f km away)", std::fabs(offset.offsetKm));
    }
    svg += format(
        "<title>%sOrbit %d, %s, within %d km%s%s%s, %s, local mean solar time "
        "%s</title>\n",
        numbered ? format("%zu: ", i + 1).c_str() : "", pass.orbit, segment, pass.rangeKm,
        closest.c_str(), pass.direction.empty() ? "" : ", track to the ", pass.direction.c_str(),
        pass.crossingUtc.c_str(), pass.lmst.c_str());
    if (!thin) {
      std::vector<GeoPoint> swath = view.north;
      swath.insert(swath.end(), view.south.rbegin(), view.south.rend());
      svg += "<polygon class=\"swath\" points=\"" + pointList(pr, swath) + "\"/>\n";
      svg += "<polyline class=\"edge\" points=\"" + pointList(pr, view.north) + "\"/>\n";
      svg += "<polyline class=\"edge\" points=\"" + pointList(pr, view.south) + "\"/>\n";
    }
    svg += "<polyline class=\"track\" points=\"" + pointList(pr, view.centre) + "\"/>\n";
    // The dot where the track crosses the point's meridian: the place of the listed
    // time, which the search counts from the point's longitude alone.
    const std::vector<GeoPoint> &centre = view.centre;
    for (std::size_t k = 0; !thin && k + 1 < centre.size(); ++k) {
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
    svg += "</g>\n";
  }

  // The search circle, or the band's box, and the point.
  if (request.band) {
    const std::vector<GeoPoint> box = {{kBandMinLat, pointLon - kBandHalfWidth},
                                       {kBandMinLat, pointLon + kBandHalfWidth},
                                       {kBandMaxLat, pointLon + kBandHalfWidth},
                                       {kBandMaxLat, pointLon - kBandHalfWidth}};
    svg += "<polygon class=\"circle\" points=\"" + pointList(pr, box) + "\"/>\n";
  } else {
    std::vector<GeoPoint> circle;
    for (int b = 0; b < 360; b += 2) {
      const maptext::LatLon p = maptext::destination(pointLat, pointLon, radius / kmPerDeg, b);
      circle.push_back({p.lat, p.lon});
    }
    svg += "<polygon class=\"circle\" points=\"" + pointList(pr, circle) + "\"/>\n";
  }
  svg += format("<circle class=\"point\" cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\"/>\n", px, py);
  svg += format(
      "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11px\" font-weight=\"bold\" "
      "fill=\"#d01010\">%s</text>\n",
      px + 8.0, py - 7.0, xmlText(where).c_str());
  if (passes.empty()) {
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" font-size=\"16px\" text-anchor=\"middle\" "
        "fill=\"#444444\">No passes found</text>\n",
        kLeft + kFrame / 2, kTop + kFrame / 4);
  }

  // The labels, each in the box placeLabels gave it.
  if (!chosen.empty()) {
    svg += "<g class=\"labels\">\n";
    for (std::size_t i = 0; i < passes.size(); ++i) {
      if (chosen[i] < 0) continue;
      svg += labelText(candidates[i][static_cast<std::size_t>(chosen[i])],
                       passes[i].ascending ? "ascending" : "descending", texts[i], passes[i].orbit,
                       numbered ? static_cast<int>(i + 1) : 0);
    }
    svg += "</g>\n";
  }
  svg += "</g>\n";
  svg += svgScaleBar(kLeft + 14.0, kTop + kFrame - 12.0, pr.pxPerDegLat / kmPerDeg, 180.0);
  svg += format(
      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
      "stroke=\"#333333\" stroke-width=\"1\"/>\n",
      kLeft, kTop, kFrame, kFrame);

  // The table of numbered tracks, beside the map.
  if (numbered) {
    const double tx = kLeft + kFrame + 22.0;
    const double rowHeight = std::min(12.0, (kHeight - kTop - 24.0) / (passes.size() + 1.0));
    svg +=
        format("<g class=\"passtable\" font-size=\"%.1fpx\">\n", std::min(10.0, rowHeight - 1.5));
    svg += format(
        "<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">#</text>"
        "<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">orbit</text>"
        "<text x=\"%.1f\" y=\"%.1f\" font-weight=\"bold\">crossing (UTC)</text>\n",
        tx, kTop + 8.0, tx + 30.0, kTop + 8.0, tx + 80.0, kTop + 8.0);
    for (std::size_t i = 0; i < passes.size(); ++i) {
      const double y = kTop + 8.0 + rowHeight * (i + 1);
      svg += format(
          "<g class=\"row %s\" data-number=\"%zu\" data-orbit=\"%d\" "
          "data-time=\"%s\"><text x=\"%.1f\" y=\"%.1f\" class=\"label-number %s\" "
          "stroke=\"none\">%zu</text><text x=\"%.1f\" y=\"%.1f\" stroke=\"none\" "
          "fill=\"#222222\">%d</text><text x=\"%.1f\" y=\"%.1f\" stroke=\"none\" "
          "fill=\"#222222\">%s</text></g>\n",
          passes[i].ascending ? "ascending" : "descending", i + 1, passes[i].orbit,
          passes[i].crossingUtc.c_str(), tx, y, passes[i].ascending ? "ascending" : "descending",
          i + 1, tx + 30.0, y, passes[i].orbit, tx + 80.0, y, passes[i].crossingUtc.c_str());
    }
    svg += "</g>\n";
  }

  // Legend.
  const double ly = kTop + kFrame + 42.0;
  svg += "<g class=\"legend\" font-size=\"11px\">\n";
  if (density) {
    for (int k = 0; k < 40; ++k) {
      svg += format("<rect x=\"%.1f\" y=\"%.0f\" width=\"5.2\" height=\"10\" fill=\"%s\"/>\n",
                    kLeft + k * 5.0, ly - 5, viridisColour(k / 39.0).c_str());
    }
    svg += format(
        "<text x=\"%.0f\" y=\"%.0f\">1 to %zu tracks crossing an 8 px cell "
        "(%zu passes)</text>\n",
        kLeft + 210, ly + 4, densityMax, passes.size());
  } else {
    svg += format(
        "<line class=\"ascending track\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" "
        "y2=\"%.0f\" stroke-width=\"1.6\"/>\n",
        kLeft, ly, kLeft + 30, ly);
    svg += format("<text x=\"%.0f\" y=\"%.0f\">ascending pass</text>\n", kLeft + 36, ly + 4);
    svg += format(
        "<line class=\"descending track key-descending\" x1=\"%.0f\" y1=\"%.0f\" "
        "x2=\"%.0f\" y2=\"%.0f\" stroke-width=\"1.6\"/>\n",
        kLeft + 150, ly, kLeft + 180, ly);
    svg += format("<text x=\"%.0f\" y=\"%.0f\">descending pass</text>\n", kLeft + 186, ly + 4);
    if (!thin) {
      svg += format(
          "<rect x=\"%.0f\" y=\"%.0f\" width=\"30\" height=\"10\" fill=\"#1f5fbf\" "
          "fill-opacity=\"0.15\" stroke=\"#1f5fbf\" stroke-opacity=\"0.55\" "
          "stroke-width=\"0.7\"/>\n",
          kLeft + 310, ly - 5);
      svg += format("<text x=\"%.0f\" y=\"%.0f\">swath to the reported range</text>\n", kLeft + 346,
                    ly + 4);
    }
  }
  svg += format("<line class=\"circle\" x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\"/>\n", kLeft,
                ly + 22, kLeft + 30, ly + 22);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">%s</text>\n", kLeft + 36, ly + 26,
                request.band ? "band searched (24-37\u00B0N, 5\u00B0 either side)"
                             : format("search radius %.0f km", radius).c_str());
  svg +=
      format("<circle class=\"point\" cx=\"%.0f\" cy=\"%.0f\" r=\"4.5\"/>\n", kLeft + 315, ly + 22);
  svg += format("<text x=\"%.0f\" y=\"%.0f\">the point %s</text>\n", kLeft + 326, ly + 26,
                xmlText(where).c_str());
  svg += format("<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">%s</text>\n", kLeft, ly + 48,
                density || thin
                    ? "Land: Natural Earth (public domain). Every pass: --format csv or kml."
                    : format("Dot on a track: where it crosses the %s meridian, at the "
                             "labelled time (UTC). Land: Natural Earth.",
                             request.band ? "given longitude's" : "point's")
                          .c_str());
  svg += format(
      "<text x=\"%.0f\" y=\"%.0f\" fill=\"#555555\">Tracks from the swath model: "
      "inclination %s\u00B0, period %s s, Earth rate %s\u00B0/s, precession "
      "%s\u00B0 per orbit.</text>\n",
      kLeft, ly + 64, shortestReal(model.inclination).c_str(), shortestReal(model.period).c_str(),
      shortestReal(model.earthRate).c_str(), shortestReal(model.precession).c_str());
  svg += "</g>\n";
  svg += "</svg>\n";
  return svg;
}
