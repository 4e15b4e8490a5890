// svgLandLayer: the land outlines within a map frame, as an SVG group.
//
// Given:    land    both resolutions of the land (either may be missing)
//           frame   the plate carree frame on the canvas
//           filled  true: land shaded, with a fine coastline (under a pass map's tracks); false:
//                   outlines only (over a heat map's cells): a dark line on a light halo
//                   (path classes "halo" and "coast"), legible over every colour of a scale
//           clipId  the id of the frame's clipPath
// Returned: <g id="land" class="land" data-resolution="50m|110m" clip-path="url(#clipId)">
//           with one path of every ring, or "" when the land holds neither resolution.
// Notes:    The fine resolution (50m) serves frames up to 40 degrees of latitude and 80 of
//           longitude, the coarse one (110m) wider frames; when the wanted one is missing the
//           other is used. Rings are continuous in longitude (see readLandRings), so each is
//           drawn as it is and shifted 360 degrees east and west, wherever its bounding box
//           meets the frame, and that covers frames across the antimeridian and round the
//           poles. Each drawn ring is clipped to the frame rectangle (Sutherland-Hodgman,
//           exact for a rectangle; the even-odd fill of the clipped rings is the fill of the
//           land within the frame), and points closer than 0.35 px to the previous one are
//           dropped, so that wide maps stay small. The group's clipPath guards the stroke of
//           the outlines along the frame as well.
#include <cmath>
#include "map_text.h"
#include "maps.h"

namespace kova {

namespace {

constexpr double kMinStepSquared = 0.35 * 0.35;  // px^2: points closer than 0.35 px are dropped

struct Px {
  double x, y;
};

// One edge of the frame: keeps the points p with dir * (coordinate - limit) <= 0.
std::vector<Px> clipEdge(const std::vector<Px> &in, bool alongX, double limit, double dir) {
  std::vector<Px> out;
  if (in.empty()) return out;
  const auto keep = [&](const Px &p) { return dir * ((alongX ? p.x : p.y) - limit) <= 0.0; };
  const auto cross = [&](const Px &a, const Px &b) {
    const double ca = alongX ? a.x : a.y;
    const double cb = alongX ? b.x : b.y;
    const double t = (limit - ca) / (cb - ca);
    return Px{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  };
  Px prev = in.back();
  bool prevIn = keep(prev);
  for (const Px &p : in) {
    const bool pIn = keep(p);
    if (pIn != prevIn) out.push_back(cross(prev, p));
    if (pIn) out.push_back(p);
    prev = p;
    prevIn = pIn;
  }
  return out;
}

}  // namespace

std::string svgLandLayer(const MapLand &land, const MapFrame &frame, bool filled,
                         const std::string &clipId) {
  if (!land.hasCoarse && !land.hasFine) return "";
  const double spanLat = frame.height / frame.pxPerDegLat;
  const double spanLon = frame.width / frame.pxPerDegLon;
  const bool wantFine = spanLat <= 40.0 && spanLon <= 80.0;
  const bool useFine = land.hasFine && (wantFine || !land.hasCoarse);
  const LandRings &rings = useFine ? land.fine : land.coarse;

  const double lonLo = frame.lon0 - spanLon / 2;
  const double lonHi = frame.lon0 + spanLon / 2;
  const double latLo = frame.lat0 - spanLat / 2;
  const double latHi = frame.lat0 + spanLat / 2;
  const double right = frame.left + frame.width;
  const double bottom = frame.top + frame.height;

  std::string d;
  for (const LandRing &ring : rings) {
    if (ring.maxLat < latLo || ring.minLat > latHi) continue;
    for (double shift : {-720.0, -360.0, 0.0, 360.0, 720.0}) {
      if (ring.maxLon + shift < lonLo || ring.minLon + shift > lonHi) continue;
      std::vector<Px> px;
      px.reserve(ring.points.size());
      for (const GeoPoint &p : ring.points) {
        px.push_back({frame.x(p.lon + shift), frame.y(p.lat)});
      }
      px = clipEdge(px, true, frame.left, -1.0);
      px = clipEdge(px, true, right, 1.0);
      px = clipEdge(px, false, frame.top, -1.0);
      px = clipEdge(px, false, bottom, 1.0);
      if (px.size() < 3) continue;
      std::string part;
      std::size_t kept = 0;
      Px last{1e300, 1e300};
      for (const Px &p : px) {
        // Closer than 0.35 px to the last point kept: compared squared, without a root.
        const double dx = p.x - last.x, dy = p.y - last.y;
        if (dx * dx + dy * dy < kMinStepSquared) continue;
        part += maptext::format(kept == 0 ? "M%.1f,%.1f" : "L%.1f,%.1f", p.x, p.y);
        last = p;
        ++kept;
      }
      if (kept >= 3) d += part + "Z";
    }
  }
  std::string svg = maptext::format(
      "<g id=\"land\" class=\"land\" data-resolution=\"%s\" clip-path=\"url(#%s)\">\n",
      useFine ? "50m" : "110m", clipId.c_str());
  if (!d.empty()) {
    if (filled) {
      svg +=
          "<path fill=\"#ece6d6\" stroke=\"#b3a582\" stroke-width=\"0.5\" "
          "fill-rule=\"evenodd\" d=\"" +
          d + "\"/>\n";
    } else {
      // A light halo under a dark line: the dark line reads over the light end of a colour
      // scale, the halo over its dark end.
      svg +=
          "<path class=\"halo\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\" "
          "stroke-opacity=\"0.9\" stroke-linejoin=\"round\" d=\"" +
          d + "\"/>\n";
      svg +=
          "<path class=\"coast\" fill=\"none\" stroke=\"#1a1a1a\" stroke-width=\"0.9\" "
          "stroke-linejoin=\"round\" d=\"" +
          d + "\"/>\n";
    }
  }
  svg += "</g>\n";
  return svg;
}

}  // namespace kova
