// splitLineAtAntimeridian: a line split where it crosses 180 degrees of longitude, as RFC
// 7946 (section 3.1.9) asks of GeoJSON.
//
// Given:    line    two or more positions (a pass's ground track): longitudes wrapped into
//                   -180 .. 180, unwrapped beyond it, or any multiple of 360 off; latitudes
//                   -90 .. 90
// Returned: *out    a LineString when the line stays on one side of 180 degrees, else a
//                   MultiLineString of its parts in the line's order; every longitude within
//                   -180 .. 180
//           (value) ok, or kBadGeometry (a position not finite or out of range, fewer than
//                   two distinct positions); *out is untouched on failure
// Notes:    1. Consecutive positions are joined the short way round (longitudeTurns), so a
//              line may cross 180 degrees any number of times, eastward or westward.
//           2. A step that crosses 180 degrees is cut there: the part before ends at 180
//              (or -180) and the part after begins at -180 (or 180) with the same latitude,
//              interpolated linearly in longitude and latitude (GeoJSON's straight lines).
//              A line that touches 180 degrees without crossing it stays one part.
//           3. A position whose part needs no shift keeps its longitude bit for bit; the
//              others move by whole turns of 360 degrees. Repeated positions are dropped.
//           Calls: checkPositions, longitudeTurns.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gis_internal.h"

namespace kova {

namespace {

struct Node {
  double x;      // the unwrapped longitude, degrees
  double lat;    // degrees
  double lon;    // the longitude as given (for a cut: x)
  double turns;  // x = lon + 360 * turns (a cut: 0)
};

// Where a node lands in the frame of band k (the band (180 + 360 (k - 1), 180 + 360 k]).
GeoPosition placed(const Node &n, double k) {
  const double lon = n.turns == k ? n.lon : n.lon + 360.0 * (n.turns - k);
  return {std::clamp(lon, -180.0, 180.0), n.lat};
}

bool inBand(double x, double k) {
  const double high = 180.0 + 360.0 * k;
  return x >= high - 360.0 && x <= high;
}

}  // namespace

GisStatus splitLineAtAntimeridian(const GeoPath &line, GeoGeometry *out) {
  GisStatus checked = gisdetail::checkPositions(line, "line");
  if (!checked.ok()) return checked;
  const std::vector<double> turns = gisdetail::longitudeTurns(line);
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Node n{line[i].lon + 360.0 * turns[i], line[i].lat, line[i].lon, turns[i]};
    if (!nodes.empty() && nodes.back().x == n.x && nodes.back().lat == n.lat) continue;
    nodes.push_back(n);
  }
  if (nodes.size() < 2) {
    return gisdetail::failure(GisCode::kBadGeometry, "line: fewer than two distinct positions (" +
                                                         std::to_string(nodes.size()) + ")");
  }
  std::vector<std::pair<double, GeoPath>> parts;  // band, positions
  auto add = [&parts](const Node &a, const Node &b) {
    if (!parts.empty() && inBand(a.x, parts.back().first) && inBand(b.x, parts.back().first)) {
      parts.back().second.push_back(placed(b, parts.back().first));
      return;
    }
    const double k = std::ceil(((a.x + b.x) / 2.0 - 180.0) / 360.0);
    parts.push_back({k, GeoPath{placed(a, k), placed(b, k)}});
  };
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    const Node &a = nodes[i];
    const Node &b = nodes[i + 1];
    const double low = std::min(a.x, b.x);
    const double high = std::max(a.x, b.x);
    double boundary = 180.0 + 360.0 * std::ceil((low - 180.0) / 360.0);  // the first >= low
    if (boundary == low) boundary += 360.0;
    if (boundary < high) {
      const double lat = a.lat + (boundary - a.x) * (b.lat - a.lat) / (b.x - a.x);
      const Node cut{boundary, lat, boundary, 0.0};
      add(a, cut);
      add(cut, b);
    } else {
      add(a, b);
    }
  }
  GeoGeometry geometry;
  geometry.type =
      parts.size() == 1 ? GeoGeometry::Type::kLineString : GeoGeometry::Type::kMultiLineString;
  for (auto &part : parts) geometry.parts.push_back(std::move(part.second));
  *out = std::move(geometry);
  return GisStatus{};
}

}  // namespace kova
