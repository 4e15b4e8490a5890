// splitPolygonAtAntimeridian: a polygon split along 180 degrees of longitude, as RFC 7946
// (section 3.1.9) asks of GeoJSON.
//
// Given:    ring    the polygon's outer ring, three or more distinct positions, closed (the
//                   first repeated last) or not: a swath strip, a region cell given as
//                   170 .. 190; longitudes wrapped, unwrapped or any multiple of 360 off;
//                   latitudes -90 .. 90; a simple ring (its edges do not cross)
// Returned: *out    a Polygon when the ring lies on one side of 180 degrees, else a
//                   MultiPolygon of the parts on either side (and beyond, for a ring more
//                   than 360 degrees across its turns); each part a closed, anticlockwise
//                   ring with every longitude within -180 .. 180
//           (value) ok, or kBadGeometry (a position not finite or out of range, fewer than
//                   three distinct positions, a ring that goes round a pole, a ring whose
//                   edges cross); *out is untouched on failure
// Notes:    1. Consecutive positions are joined the short way round (longitudeTurns). A
//              ring whose longitudes do not come back to their start after a full walk
//              round it encloses a pole, which a polygon in longitude and latitude cannot
//              hold without an edge along the pole: it is refused.
//           2. The ring is cut along each line 180 + 360 k that it crosses. Where an edge
//              crosses the line the cut point has the latitude interpolated linearly in
//              longitude and latitude (GeoJSON's straight edges); the parts on each side
//              are closed along the line, the pieces of the ring joined by the stretches of
//              the line that lie inside the polygon (the crossings taken in order of
//              latitude, in pairs). The two sides of a cut share its points exactly, at 180
//              and -180.
//           3. A position on the line counts as west of it, so a ring that only touches 180
//              degrees stays whole; slivers of no area that touching leaves are dropped, and
//              so are positions in the middle of a run along the line (the spike an edge
//              along 180 leaves where it is joined to a crossing).
//           4. A position whose part needs no shift keeps its longitude bit for bit; the
//              others move by whole turns of 360 degrees. Repeated positions are dropped.
//           5. Each ring is turned anticlockwise (RFC 7946's exterior rings) and begins at
//              its westernmost position, the southernmost of those: the same polygon given
//              from any corner, either way round, gives the same text.
//           Calls: checkPositions, longitudeTurns.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gis_internal.h"

namespace kova {

namespace {

using gisdetail::failure;

struct Node {
  double x;      // the unwrapped longitude, degrees
  double lat;    // degrees
  double lon;    // the longitude as given (for a cut point: x)
  double turns;  // x = lon + 360 * turns (a cut point: 0)
};
using Ring = std::vector<Node>;  // not closed

bool same(const Node &a, const Node &b) { return a.x == b.x && a.lat == b.lat; }

// The ring without repeated consecutive positions (nor a last one equal to the first).
Ring withoutRepeats(const Ring &ring) {
  Ring out;
  for (const Node &n : ring) {
    if (out.empty() || !same(out.back(), n)) out.push_back(n);
  }
  while (out.size() > 1 && same(out.front(), out.back())) out.pop_back();
  return out;
}

// Whether a ring has an area: three positions or more, not all on one meridian or parallel.
bool hasArea(const Ring &ring) {
  if (ring.size() < 3) return false;
  const auto [w, e] = std::minmax_element(ring.begin(), ring.end(),
                                          [](const Node &a, const Node &b) { return a.x < b.x; });
  const auto [s, n] = std::minmax_element(
      ring.begin(), ring.end(), [](const Node &a, const Node &b) { return a.lat < b.lat; });
  return w->x < e->x && s->lat < n->lat;
}

// The ring without the middle one of three consecutive positions on the line x = line: a run
// along the line that turns back on itself (a spike that joining along the line can leave)
// or goes straight on is the same boundary without it.
void dropRunsAlong(Ring *ring, double line) {
  bool dropped = true;
  while (dropped && ring->size() > 3) {
    dropped = false;
    const std::size_t n = ring->size();
    for (std::size_t i = 0; i < n; ++i) {
      if ((*ring)[(i + n - 1) % n].x == line && (*ring)[i].x == line &&
          (*ring)[(i + 1) % n].x == line) {
        ring->erase(ring->begin() + static_cast<std::ptrdiff_t>(i));
        dropped = true;
        break;
      }
    }
  }
}

// One position of the ring with the cuts put in: a vertex or a cut point.
struct Step {
  Node node;
  int cut = -1;  // the cut's index, or -1 for a vertex
};
struct Cut {
  std::size_t step;  // where it lies in the steps
  bool eastward;     // the edge goes from west of the line (or on it) to east of it
  double lat;        // the crossing's latitude
  double slope;      // d(lat)/d(lon) of the edge: orders crossings at one latitude
  int partner = -1;  // the cut joined to it along the line
};

// The ring cut along the line x = line into its parts west (x <= line) and east of it.
// False when the crossings do not pair up as a simple ring's do.
bool cutAlong(const Ring &ring, double line, std::vector<Ring> *west, std::vector<Ring> *east) {
  auto isWest = [line](const Node &n) { return n.x <= line; };
  std::vector<Step> steps;
  std::vector<Cut> cuts;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Node &a = ring[i];
    const Node &b = ring[(i + 1) % ring.size()];
    steps.push_back({a, -1});
    if (isWest(a) != isWest(b)) {
      const double slope = (b.lat - a.lat) / (b.x - a.x);
      const double lat = a.lat + (line - a.x) * slope;
      cuts.push_back({steps.size(), isWest(a), lat, slope, -1});
      steps.push_back({Node{line, lat, line, 0.0}, static_cast<int>(cuts.size()) - 1});
    }
  }
  if (cuts.empty()) {
    (isWest(ring.front()) ? west : east)->push_back(ring);
    return true;
  }
  // The crossings of the line just east of it (where a position on the line counts as
  // west), from south to north, pair up: between the two of a pair the line is inside.
  std::vector<int> order(cuts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&cuts](int a, int b) {
    if (cuts[a].lat != cuts[b].lat) return cuts[a].lat < cuts[b].lat;
    return cuts[a].slope < cuts[b].slope;
  });
  if (order.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < order.size(); i += 2) {
    Cut &a = cuts[order[i]];
    Cut &b = cuts[order[i + 1]];
    if (a.eastward == b.eastward) return false;
    a.partner = order[i + 1];
    b.partner = order[i];
  }
  // A chain runs from a cut to the next one along the ring: east of the line after an
  // eastward cut, west of it after a westward one. Each side's rings are its chains, each
  // joined from its last cut to that cut's partner, where the next chain begins.
  for (const bool eastSide : {false, true}) {
    std::vector<bool> used(cuts.size(), false);
    for (std::size_t first = 0; first < cuts.size(); ++first) {
      if (used[first] || cuts[first].eastward != eastSide) continue;
      Ring part;
      std::size_t c = first;
      while (true) {
        if (used[c]) return false;
        used[c] = true;
        std::size_t s = cuts[c].step;
        part.push_back(steps[s].node);
        do {
          s = (s + 1) % steps.size();
          part.push_back(steps[s].node);
        } while (steps[s].cut < 0);
        const Cut &end = cuts[static_cast<std::size_t>(steps[s].cut)];
        if (end.eastward == eastSide) return false;
        c = static_cast<std::size_t>(end.partner);
        if (c == first) break;
      }
      part = withoutRepeats(part);
      dropRunsAlong(&part, line);
      if (hasArea(part)) (eastSide ? east : west)->push_back(std::move(part));
    }
  }
  return true;
}

// The ring's positions in the frame of band k, (180 + 360 (k - 1), 180 + 360 k]: anticlockwise,
// from its westernmost position (the southernmost of those), closed.
GeoPath placed(const Ring &ring, double k) {
  GeoPath out;
  for (const Node &n : ring) {
    const double lon = n.turns == k ? n.lon : n.lon + 360.0 * (n.turns - k);
    out.push_back({std::clamp(lon, -180.0, 180.0), n.lat});
  }
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Node &a = ring[i];
    const Node &b = ring[(i + 1) % ring.size()];
    twiceArea += a.x * b.lat - b.x * a.lat;
  }
  if (twiceArea < 0.0) std::reverse(out.begin(), out.end());
  const auto first = std::min_element(out.begin(), out.end(), [](const auto &a, const auto &b) {
    return a.lon != b.lon ? a.lon < b.lon : a.lat < b.lat;
  });
  std::rotate(out.begin(), first, out.end());
  out.push_back(out.front());
  return out;
}

}  // namespace

GisStatus splitPolygonAtAntimeridian(const GeoPath &ring, GeoGeometry *out) {
  GisStatus checked = gisdetail::checkPositions(ring, "ring");
  if (!checked.ok()) return checked;
  GeoPath closedRing = ring;
  if (!closedRing.empty()) closedRing.push_back(closedRing.front());
  const std::vector<double> turns = gisdetail::longitudeTurns(closedRing);
  if (turns.back() != turns.front()) {
    return failure(GisCode::kBadGeometry,
                   "ring: its longitudes go round a pole (a full turn of 360 degrees)");
  }
  Ring nodes;
  for (std::size_t i = 0; i + 1 < closedRing.size(); ++i) {
    nodes.push_back({ring[i].lon + 360.0 * turns[i], ring[i].lat, ring[i].lon, turns[i]});
  }
  nodes = withoutRepeats(nodes);
  if (nodes.size() < 3) {
    return failure(GisCode::kBadGeometry, "ring: fewer than three distinct positions (" +
                                              std::to_string(nodes.size()) + ")");
  }
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node &a = nodes[i];
    const Node &b = nodes[(i + 1) % nodes.size()];
    twiceArea += a.x * b.lat - b.x * a.lat;
  }
  if (twiceArea == 0.0) return failure(GisCode::kBadGeometry, "ring: it encloses no area");
  double low = nodes.front().x, high = nodes.front().x;
  for (const Node &n : nodes) {
    low = std::min(low, n.x);
    high = std::max(high, n.x);
  }
  std::vector<std::pair<double, Ring>> parts;  // band, ring
  std::vector<Ring> pending{nodes};
  // Cut along every line 180 + 360 k with low <= line < high, from the west.
  for (double k = std::ceil((low - 180.0) / 360.0); 180.0 + 360.0 * k < high; k += 1.0) {
    std::vector<Ring> east;
    for (const Ring &r : pending) {
      std::vector<Ring> west;
      if (!cutAlong(r, 180.0 + 360.0 * k, &west, &east)) {
        return failure(GisCode::kBadGeometry,
                       "ring: its edges cross each other, so it has no inside to split");
      }
      for (Ring &w : west) parts.push_back({k, std::move(w)});
    }
    pending = std::move(east);
  }
  for (Ring &r : pending) {
    double east = r.front().x;
    for (const Node &n : r) east = std::max(east, n.x);
    parts.push_back({std::ceil((east - 180.0) / 360.0), std::move(r)});
  }
  if (parts.empty()) {
    return failure(GisCode::kBadGeometry, "ring: it encloses no area");
  }
  GeoGeometry geometry;
  geometry.type =
      parts.size() == 1 ? GeoGeometry::Type::kPolygon : GeoGeometry::Type::kMultiPolygon;
  for (const auto &part : parts) geometry.parts.push_back(placed(part.second, part.first));
  *out = std::move(geometry);
  return GisStatus{};
}

}  // namespace kova
