// kova::svgMap: an SVG map of a point run, drawn layer by layer: land, the point, the search circle (or the band's box), every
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
// Calls:    pointMapLayout, pointMapFrame, svgLandLayer, pointMapGraticule, pointMapPasses,
//           pointMapSearchArea, pointMapLabels, pointMapBorder, pointMapPassTable,
//           pointMapLegend.

#include "point_map.h"

namespace kova {

std::string svgMap(const kova::PlanRequest &request, const kova::PlanPoint &point,
                   const SwathModel &model, const MapSettings *settings) {
  using namespace pointmap;
  const PointMapLayout layout = pointMapLayout(request, point, model, settings);
  std::string svg;
  svg.reserve(64 * 1024);
  svg += pointMapFrame(layout);
  // Land under the tracks; over the density of tracks as outlines, which it would hide.
  if (layout.land != nullptr && !layout.density) {
    svg += svgLandLayer(*layout.land, layout.frame, true, "frame");
  }
  svg += pointMapGraticule(layout);
  svg += "<g clip-path=\"url(#frame)\">\n";
  svg += pointMapPasses(layout);
  if (layout.land != nullptr && layout.density) {
    svg += svgLandLayer(*layout.land, layout.frame, false, "frame");
  }
  svg += pointMapSearchArea(layout);
  svg += pointMapLabels(layout);
  svg += "</g>\n";
  svg += pointMapBorder(layout);
  svg += pointMapPassTable(layout);
  svg += pointMapLegend(layout);
  svg += "</svg>\n";
  return svg;
}

}  // namespace kova
