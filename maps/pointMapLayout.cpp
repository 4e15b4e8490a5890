// pointMapLayout: where everything of a point run's map goes.
//
// Given:    request   the query: dates, search kind
//           point     the point as searched, the radius searched and the passes
//           model     the swath model parameters the search used (BNDgetModParams)
//           settings  the land outlines and a progress callback (null: neither)
// Returned: (value)   the layout the layers draw from (point_map.h)
// Notes:    Projection: plate carree centred on the point (for the band search on the
//           band's centre, 30.5 degrees, at the point's longitude), with longitudes scaled
//           by the cosine of the centre's latitude so that kilometres look alike both ways
//           near the centre. The frame spans 1.5 times the radius each way (at least the
//           radius plus 250 km; for the band, the band's half-height plus the radius plus
//           150 km).
//           Each pass's track is the reported segment only (the ascending or the descending
//           half of the orbit, ending at the maximum-latitude point), within reach of the
//           frame, computed by groundTrack from the orbit's maximum-latitude longitude: the
//           model in which the search decides coverage.
//           Labels carry the orbit and the UT date and time of the crossing, placed along
//           the track by placeLabels so that no two overlap and none covers the point, its
//           name or the scale bar; ascending labels are sought from where the track enters
//           the frame, descending ones from where it leaves. When they cannot all be placed,
//           the tracks are numbered instead and the canvas widens for the table.
//           Beyond kMapThinThreshold passes the tracks are thin, without labels; beyond
//           kMapDensityThreshold their density is counted instead: every track is one and the
//           same curve shifted east by its orbit's maximum-latitude longitude, sampled once,
//           and each pass's samples within the frame's latitudes are shifted and counted in
//           cells of kDensityCell px (a cell counts a track once). The passes are counted
//           on up to 8 threads (request.threads when given, one per 2000 passes), each in
//           its own grid, summed at the end: the same counts on any number of threads.
//           The progress callback is called after each pass's track or count, from the
//           caller's thread only.
// Calls:    mapPassFrom, groundTrack, placeLabels, labelTextWidth.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;
using maptext::kRadPerDeg;

namespace {

// The whole number of 2 px steps in a segment dx, dy (px): floor(hypot(dx, dy) / 2). The
// root of the squared length differs from hypot by an ulp at most, which can change the
// floor only when the half length lies that close to a whole number; there hypot decides,
// so the count is always hypot's (the density's samples are drawn per segment of every
// pass, and hypot's care for overflow is most of their cost).
int halfLength(double dx, double dy) {
  const double half = std::sqrt(dx * dx + dy * dy) / 2.0;
  const double whole = std::floor(half);
  if (half - whole < 1e-9 || whole + 1.0 - half < 1e-9) {
    return static_cast<int>(std::hypot(dx, dy) / 2.0);
  }
  return static_cast<int>(whole);
}

// One thread's share of the density's counting: its grid of counts, and the last pass
// (index + 1) counted in each cell, so that a track counts a cell once.
struct DensityShare {
  std::vector<std::size_t> counts;
  std::vector<std::size_t> stamp;
};

// The threads that count a density map's passes: one for a few thousand passes, else the
// run's --threads (0: the machine's cores), at most 8 and one per 2000 passes.
std::size_t densityThreads(int threads, std::size_t passes) {
  constexpr std::size_t kPassesPerThread = 2000;
  constexpr std::size_t kMaxThreads = 8;
  std::size_t wanted = threads > 0 ? static_cast<std::size_t>(threads)
                                   : std::max(1u, std::thread::hardware_concurrency());
  wanted = std::min({wanted, kMaxThreads, std::max<std::size_t>(1, passes / kPassesPerThread)});
  return wanted;
}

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

}  // namespace

PointMapLayout pointMapLayout(const kova::PlanRequest &request, const kova::PlanPoint &point,
                              const SwathModel &model, const MapSettings *settings) {
  PointMapLayout layout;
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

  // More passes than the tracks can show: how many tracks cross each cell of the frame.
  DensityGrid densityGrid;
  std::size_t densityMax = 0;
  const int cells = static_cast<int>(kFrame / kDensityCell);
  std::vector<std::size_t> counts;
  if (density) {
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
    // Counts the cells pass i's track crosses (each once) into share's counts.
    const auto countPass = [&](std::size_t i, DensityShare *share) {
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
        const int steps = 1 + halfLength(x1 - x0, y1 - y0);
        for (int t = 0; t <= steps; ++t) {
          const double x = x0 + (x1 - x0) * t / steps - kLeft;
          const double y = y0 + (y1 - y0) * t / steps - kTop;
          if (x < 0 || y < 0 || x >= kFrame || y >= kFrame) continue;
          const std::size_t cell = static_cast<std::size_t>(
              static_cast<int>(y / kDensityCell) * cells + static_cast<int>(x / kDensityCell));
          if (share->stamp[cell] != i + 1) {
            share->stamp[cell] = i + 1;
            ++share->counts[cell];
          }
        }
      }
    };
    // The passes are shared out among threads in consecutive parts, each counting into its
    // own grid; the grids are summed at the end (a count is a sum, so the parts' order does
    // not matter, and the most of any cell is the sum's most). The caller's thread counts
    // the first part and reports the progress of all of them.
    const std::size_t parts = densityThreads(request.threads, passes.size());
    std::vector<DensityShare> shares(parts);
    for (DensityShare &share : shares) {
      share.counts.assign(static_cast<std::size_t>(cells * cells), 0);
      share.stamp.assign(share.counts.size(), 0);
    }
    std::atomic<std::size_t> done{0};
    const auto countPart = [&](std::size_t part) {
      const std::size_t from = passes.size() * part / parts;
      const std::size_t to = passes.size() * (part + 1) / parts;
      for (std::size_t i = from; i < to; ++i) {
        countPass(i, &shares[part]);
        const std::size_t counted = done.fetch_add(1, std::memory_order_relaxed) + 1;
        if (part == 0 && settings != nullptr && settings->progress) {
          settings->progress(counted, passes.size());
        }
      }
    };
    std::vector<std::thread> workers;
    for (std::size_t part = 1; part < parts; ++part) workers.emplace_back(countPart, part);
    countPart(0);
    for (std::thread &worker : workers) worker.join();
    if (parts > 1 && settings != nullptr && settings->progress) {
      settings->progress(passes.size(), passes.size());
    }
    counts = std::move(shares[0].counts);
    for (std::size_t part = 1; part < parts; ++part) {
      for (std::size_t c = 0; c < counts.size(); ++c) counts[c] += shares[part].counts[c];
    }
    for (const std::size_t count : counts) densityMax = std::max(densityMax, count);
  }
  densityGrid.cells = cells;
  densityGrid.counts = std::move(counts);
  densityGrid.max = densityMax;

  layout.band = request.band;
  layout.kmPerDeg = kmPerDeg;
  layout.radius = radius;
  layout.pointLat = pointLat;
  layout.pointLon = pointLon;
  layout.dates = kova::isoDateText(*request.start) + " to " + kova::isoDateText(*request.stop);
  layout.where = where;
  layout.model = model;
  layout.land = settings != nullptr ? settings->land : nullptr;
  layout.pr = pr;
  layout.frame = frame;
  layout.passes = std::move(passes);
  layout.density = density;
  layout.thin = thin;
  layout.views = std::move(views);
  layout.grid = std::move(densityGrid);
  layout.texts = std::move(texts);
  layout.candidates = std::move(candidates);
  layout.chosen = std::move(chosen);
  layout.numbered = numbered;
  layout.width = width;
  layout.px = px;
  layout.py = py;
  return layout;
}

}  // namespace pointmap
}  // namespace kova
