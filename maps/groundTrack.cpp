// groundTrack: samples of an orbit's ground track and of its swath edges, in the swath
// model's geometry (see orbit_geometry.h).
//
// Given:    model        the swath model parameters (BNDgetModParams)
//           lonMaxLat    the orbit's maximum-latitude longitude L, degrees
//           halfWidthKm  distance of each edge from the track, km (the reported range)
//           uFrom, uTo   the arc along the orbit, degrees from the maximum-latitude point
//           uStep        the largest step between samples, degrees (> 0)
// Returned: the samples from uFrom to uTo, both included, evenly spaced; each with the track
//           point and the north and south edge points, geodetic degrees. Longitudes run on
//           continuously from sample to sample (no jump at +-180): the caller folds them.
// Notes:    The edge point at u is the point halfWidthKm / kmPerDeg degrees of arc from the
//           track point at u, perpendicular to the orbit plane, put on the Earth with the
//           shift of the same instant: the geometry in which the swath bounds find where an
//           edge crosses a latitude, so a point that the search finds within the range lies
//           between the edges drawn at that range.

#include <algorithm>
#include <cmath>
#include "maps.h"
#include "orbit_geometry.h"

namespace kova {

using namespace orbitgeometry;

namespace {

// The longitude nearest to `previous` among lon + k * 360.
double continuous(double lon, double previous) {
  return lon - 360.0 * std::round((lon - previous) / 360.0);
}

}  // namespace

std::vector<TrackSample> groundTrack(const SwathModel &model, float lonMaxLat, double halfWidthKm,
                                     double uFrom, double uTo, double uStep) {
  const OrbitFrame frame = makeFrame(model, lonMaxLat);
  const double delta = halfWidthKm / static_cast<double>(model.kmPerDeg) * kRadPerDeg;
  const int steps = std::max(1, static_cast<int>(std::ceil((uTo - uFrom) / uStep)));
  std::vector<TrackSample> samples;
  samples.reserve(static_cast<std::size_t>(steps) + 1);
  for (int k = 0; k <= steps; ++k) {
    const double u = uFrom + (uTo - uFrom) * k / steps;
    const Vec3 centre = trackPoint(frame, u);
    const Vec3 north = add(scale(centre, std::cos(delta)), scale(frame.p, std::sin(delta)));
    const Vec3 south = add(scale(centre, std::cos(delta)), scale(frame.p, -std::sin(delta)));
    TrackSample s{u, onEarth(frame, centre, u), onEarth(frame, north, u), onEarth(frame, south, u)};
    if (!samples.empty()) {
      const TrackSample &before = samples.back();
      s.centre.lon = continuous(s.centre.lon, before.centre.lon);
      s.north.lon = continuous(s.north.lon, before.north.lon);
      s.south.lon = continuous(s.south.lon, before.south.lon);
    } else {
      s.centre.lon = continuous(s.centre.lon, static_cast<double>(lonMaxLat));
      s.north.lon = continuous(s.north.lon, s.centre.lon);
      s.south.lon = continuous(s.south.lon, s.centre.lon);
    }
    samples.push_back(s);
  }
  return samples;
}

}  // namespace kova
