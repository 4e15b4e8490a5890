// pointMapPasses: the point map's passes: each pass's track and swath, or the density of many tracks.
//
// Given:    layout   the point map's layout (pointMapLayout)
// Returned: (value)  with more than kMapDensityThreshold passes, the group class "density": the frame's cells of kDensityCell px that tracks cross, coloured on a logarithmic viridis scale from 1 to the most tracks of a cell; else one group per pass (class "pass ascending" or "pass descending", data-orbit the orbit) holding its title (the full record; the model's distance of the track from the point for a point search), its swath between the edges at the reported range, shaded, and the two edges (not for thin tracks), the ground track, and a dot where the track crosses the point's meridian (the place of the listed time)
// Calls:    trackOffset, pointList, viridisColour.
#include <algorithm>
#include <cmath>

#include "point_map.h"

namespace kova {
namespace pointmap {

using maptext::degreeLabel;
using maptext::foldLongitude;
using maptext::format;

std::string pointMapPasses(const PointMapLayout &layout) {
  const Projection &pr = layout.pr;
  const std::vector<MapPass> &passes = layout.passes;
  const bool density = layout.density;
  const bool thin = layout.thin;
  const bool numbered = layout.numbered;
  const double pointLat = layout.pointLat;
  const double pointLon = layout.pointLon;
  const SwathModel &model = layout.model;
  const std::vector<TrackView> &views = layout.views;
  std::string svg;
  if (density) {
    const int cells = layout.grid.cells;
    const std::vector<std::size_t> &counts = layout.grid.counts;
    const std::size_t densityMax = layout.grid.max;
    svg += format(
        "<g class=\"density\" data-passes=\"%zu\" data-max=\"%zu\" "
        "fill-opacity=\"0.78\">\n",
        passes.size(), densityMax);
    for (int r = 0; r < cells; ++r) {
      for (int q = 0; q < cells; ++q) {
        const std::size_t n = counts[static_cast<std::size_t>(r * cells + q)];
        if (n == 0) continue;
        // A logarithmic scale: the counts of a long run span two or three orders of
        // magnitude, and a linear scale leaves all but the busiest cells one colour.
        const double t = densityMax > 1 ? std::log(static_cast<double>(n)) /
                                              std::log(static_cast<double>(densityMax))
                                        : 1.0;
        svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"8\" height=\"8\" fill=\"%s\"/>\n",
                      kLeft + q * kDensityCell, kTop + r * kDensityCell, viridisColour(t).c_str());
      }
    }
    svg += "</g>\n";
  }
  for (std::size_t i = 0; i < passes.size() && !density; ++i) {
    const MapPass &pass = passes[i];
    const TrackView &view = views[i];
    const char *segment = pass.ascending ? "ascending" : "descending";
    svg += format("<g class=\"pass %s%s\" data-orbit=\"%d\">\n", segment, thin ? " thin" : "",
                  pass.orbit);
    std::string closest;  // the model's distance from the point (point search only)
    if (!layout.band && !thin) {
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
  return svg;
}

}  // namespace pointmap
}  // namespace kova
