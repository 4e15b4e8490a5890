// point_map.h: the point map's layout and its layers (svgMap draws them in order); internal
// to the map library.
//
// The layout (pointMapLayout) is computed once: the projection, each pass's track within
// reach of the frame, the placed labels (or the numbers and the table they need), and for
// many passes the density of their tracks. Each layer then writes its part of the SVG from
// the layout alone.
#ifndef KOVA_MAPS_POINT_MAP_H
#define KOVA_MAPS_POINT_MAP_H

#include <cstddef>
#include <string>
#include <vector>

#include "map_text.h"
#include "maps.h"
#include "mission.h"

namespace kova {
namespace pointmap {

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

// The projected points as an SVG points list, "x,y x,y ...", to 0.1 px.
std::string pointList(const Projection &pr, const std::vector<GeoPoint> &points);

// The stretch of a pass's track and swath edges within reach of the frame.
struct TrackView {
  std::vector<GeoPoint> centre, north, south;
};

// How many tracks cross each cell of kDensityCell px of the frame (row by row from the
// top), and the most of any cell: the map of more than kMapDensityThreshold passes.
struct DensityGrid {
  int cells = 0;  // cells across (and down) the frame
  std::vector<std::size_t> counts;
  std::size_t max = 0;
};

// Everything the layers draw from.
struct PointMapLayout {
  bool band = false;
  double kmPerDeg = 0.0;
  double radius = 0.0;  // km, as searched
  double pointLat = 0.0;
  double pointLon = 0.0;  // folded into -180 .. 180
  std::string dates;      // "START to STOP"
  std::string where;      // the point as a reader reads it: "30.5°N 80.5°W"
  SwathModel model{};
  const MapLand *land = nullptr;
  Projection pr{};
  MapFrame frame{};
  std::vector<MapPass> passes;
  bool density = false;            // more than kMapDensityThreshold passes
  bool thin = false;               // more than kMapThinThreshold passes
  std::vector<TrackView> views;    // per pass, when not density
  DensityGrid grid;                // when density
  std::vector<std::string> texts;  // the labels' texts
  std::vector<std::vector<LabelBox>> candidates;
  std::vector<int> chosen;    // the candidate placed for each label (placeLabels), or empty
  bool numbered = false;      // labels are numbers and a table names the tracks
  double width = 0.0;         // the canvas, px (wider with the table)
  double px = 0.0, py = 0.0;  // the point on the canvas
};

// The layout of a point run's map (svgMap's Notes); settings: the land and a progress
// callback (called as the tracks or their density are computed).
PointMapLayout pointMapLayout(const kova::PlanRequest &request, const kova::PlanPoint &point,
                              const SwathModel &model, const MapSettings *settings);

// The layers, in the order svgMap draws them.
std::string pointMapFrame(const PointMapLayout &layout);       // header, styles, title, background
std::string pointMapGraticule(const PointMapLayout &layout);   // the degree lines and labels
std::string pointMapPasses(const PointMapLayout &layout);      // the tracks, or their density
std::string pointMapSearchArea(const PointMapLayout &layout);  // circle or box, the point
std::string pointMapLabels(const PointMapLayout &layout);      // the placed labels
std::string pointMapBorder(const PointMapLayout &layout);      // the scale bar, the frame's edge
std::string pointMapPassTable(const PointMapLayout &layout);   // the numbered tracks' table
std::string pointMapLegend(const PointMapLayout &layout);      // the key and the model's words

}  // namespace pointmap
}  // namespace kova

#endif  // KOVA_MAPS_POINT_MAP_H
