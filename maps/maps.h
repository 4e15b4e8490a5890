// maps.h: the planner's maps, drawn into memory: the point map (SVG) in its layers (frame,
// land, graticule, passes, the search area, labels, the pass table, legend), a region's heat
// map, the land outlines, label placement, and the ground-track geometry of the swath model
// that both the maps and the KML documents (formats/) draw the passes with.
//
// The renderers take a MapPass per pass (mapPassFrom is the one place that reads the
// planner's per-pass record), the land of loadMapLand, and plain region data; none of them
// prints or exits, and only the land's readers read files.
#ifndef KOVA_MAPS_H
#define KOVA_MAPS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kova_search.h"
#include "plan.h"

namespace kova {

// ---- The swath model's ground track ----------------------------------------------------------

// The swath model's orbit and Earth parameters as the search read them (kova::Search::model:
// inclination degrees, km per degree of great-circle arc, flattening, period s, precession
// degrees per orbit, Earth rate degrees per second).
using SwathModel = kova::Search::Model;

// A point of a drawn curve: geodetic latitude and longitude, degrees.
struct GeoPoint {
  double lat;
  double lon;
};

// One sample of an orbit's ground track at orbital arc u (degrees from the
// maximum-latitude point, negative before it): the track and the two swath edges.
struct TrackSample {
  double u;
  GeoPoint centre;
  GeoPoint north;  // the edge on the orbit pole's side
  GeoPoint south;
};

// Samples of the ground track and of the swath edges halfWidthKm either side, for u from
// uFrom to uTo (degrees, uFrom <= uTo) in steps of at most uStep, both ends included.
std::vector<TrackSample> groundTrack(const SwathModel &model, float lonMaxLat, double halfWidthKm,
                                     double uFrom, double uTo, double uStep);

// Where a point lies from an orbit's ground track in the same model: the orbital arc u of
// the foot of the perpendicular from the point on the ascending (u <= 0) or descending
// (u >= 0) half of the orbit, and the point's offset from the track there, km, positive
// on the orbit pole's side. found is false when that half has no such foot.
struct TrackOffset {
  bool found;
  double u;
  double offsetKm;
};
TrackOffset trackOffset(const SwathModel &model, float lonMaxLat, bool ascending, double latitude,
                        double longitude);

// ---- One pass, as the maps and KML draw it -------------------------------------------------

struct MapPass {
  int orbit = 0;
  int rangeKm = 0;               // the search's 20 km step
  bool ascending = true;         // the reported segment
  std::string direction;         // "NE", "NW", "SE", "SW", or empty within 20 km
  std::string crossingUtc;       // YYYY-MM-DDThh:mm:ssZ
  double crossingTai = 0.0;      // TaiSeconds
  std::string lmst;              // hh:mm:ss
  std::string reportUt;          // the report's "YYYY-MM-DD hh:mm"
  float lonMaxLat = 0.0f;        // the orbit's maximum-latitude longitude, degrees
  double sunElevationDeg = NAN;  // the sun's elevation at the point at the crossing, degrees
                                 // (NaN: not computed)
};

// The map's view of one pass of the search.
MapPass mapPassFrom(const kova::PassRecord &pass);

// ---- Land ----------------------------------------------------------------------------------

// Closed rings of land outlines (outer rings and holes; filled even-odd), degrees. A ring's
// longitudes are continuous: one across the antimeridian runs past 180 degrees, and one round
// a pole spans exactly 360 degrees, closed along the pole.
struct LandRing {
  double minLon, maxLon, minLat, maxLat;
  std::vector<GeoPoint> points;
};
using LandRings = std::vector<LandRing>;

// Reads a land file (the rings format of tools/land/convert-land.mjs). Returns false with
// *error naming the line and what was expected when the file is unreadable or malformed.
bool readLandRings(const std::string &path, LandRings *rings, std::string *error);

// Both resolutions of the land outlines, either possibly missing.
struct MapLand {
  LandRings coarse;  // land-110m.rings, for wide maps
  LandRings fine;    // land-50m.rings
  bool hasCoarse = false;
  bool hasFine = false;
};

// Loads land-110m.rings and land-50m.rings, each from the first of the directories that
// holds it. *notice: empty, or one line (no newline) naming what is missing or unreadable.
MapLand loadMapLand(const std::vector<std::string> &directories, std::string *notice);

// A plate carree frame on the canvas: the rectangle (left, top, width, height), px, with
// geographic (lon0, lat0) at its centre and the given px per degree each way.
struct MapFrame {
  double left, top, width, height;
  double lon0, lat0;
  double pxPerDegLon, pxPerDegLat;
  double x(double lon) const { return left + width / 2 + (lon - lon0) * pxPerDegLon; }
  double y(double lat) const { return top + height / 2 - (lat - lat0) * pxPerDegLat; }
};

// The SVG group id="land" of the land within the frame: the resolution chosen from the
// frame's extent (the fine one up to 40 degrees of latitude and 80 of longitude), every ring
// (and its copies 360 degrees east and west) clipped to the frame, then to the frame's
// clipPath clipId as well. filled: land shaded (under the tracks), else outlines (over a
// heat map). Empty when the land holds neither resolution.
std::string svgLandLayer(const MapLand &land, const MapFrame &frame, bool filled,
                         const std::string &clipId);

// ---- Placing labels ------------------------------------------------------------------------

// An axis-aligned box on the canvas, px.
struct LabelBox {
  double x, y, w, h;
};

// For each label, the first of its candidate boxes that lies within `bounds` and overlaps
// neither the obstacles nor a label placed before it (labels placed in order); -1 for a
// label none of whose candidates fits.
std::vector<int> placeLabels(const std::vector<std::vector<LabelBox>> &candidates,
                             const std::vector<LabelBox> &obstacles, const LabelBox &bounds);

// The width of a text in the maps' sans-serif face at the given size, px (an estimate from
// the face's advance widths, on the generous side).
double labelTextWidth(const std::string &text, double fontSizePx);

// ---- Map furniture -------------------------------------------------------------------------

// An SVG distance scale bar in km, its left end at (x, y) px, for pxPerKm px per km, at most
// maxWidth px long, of a round length (1, 2 or 5 times a power of ten km).
std::string svgScaleBar(double x, double y, double pxPerKm, double maxWidth);

// The graticule of a rectangular map frame spanning south .. north and west .. east degrees:
// faint lines at round steps of each, labelled left of and below the frame, then its border.
std::string svgFrameGraticule(const MapFrame &frame, double south, double north, double west,
                              double east);

// The viridis colour at t (0 .. 1, clamped) as "#rrggbb".
std::string viridisColour(double t);

// ---- The heat map --------------------------------------------------------------------------

// One cell of a region: its centre, degrees, and the figure's value (NaN: no value); its
// edges, degrees, when they are not the cell-size square round the centre (a region's last
// row and column, clipped at its edge), else NaN.
struct HeatCell {
  double lat, lon;
  double value;
  double south = NAN, west = NAN, north = NAN, east = NAN;
  // No pass reached the cell: drawn apart from every value ("never covered"), and left out
  // of the scale's range, whatever the figure.
  bool neverCovered = false;
};

struct HeatMapInput {
  double south = 0, west = 0, north = 0, east = 0;  // the region, degrees
  double cellDeg = 1.0;                             // the cell size, degrees
  std::vector<HeatCell> cells;
  MapFigure figure = MapFigure::kPasses;  // what the cells are coloured by
  std::string title;                      // the heading (for instance the dates); may be empty
  const MapLand *land = nullptr;          // land drawn over the cells as outlines; null: none
};

// The figure's name for a reader ("passes", "passes in daylight", ...).
std::string heatFigureLabel(MapFigure figure);

// The SVG heat map of a region: cells coloured by the figure on the viridis scale, a legend
// of that scale (and of "never covered" and "no value"), land outlines over the cells, a graticule and a scale
// bar.
std::string svgHeatMap(const HeatMapInput &in);

// The cells begin .. begin + values.size() - 1 of a grid as the heat map and KML draw them:
// the centre as searched, the value, and the edges (the last row and column clipped).
std::vector<HeatCell> regionHeatCells(const RegionGrid &grid, std::int64_t begin,
                                      const std::vector<double> &values);

// The heat map of a region run's cells (svgHeatMap), land drawn over them when not null.
std::string regionHeatMap(const kova::PlanRequest &request, std::vector<HeatCell> cells,
                          const MapLand *land);

// ---- The map of an area --------------------------------------------------------------------

// One cell of an area: its edges, degrees (longitudes contiguous with the area's), and the
// passes that see it.
struct AreaMapCell {
  double south, west, north, east;
  std::int32_t timesSeen;
};

// One step of the curve: hours from the window's start, and the fraction of the area seen
// at least once by then (0 .. 1).
struct AreaMapStep {
  double hours;
  double fraction;
};

struct AreaMapInput {
  double south = 0, west = 0, north = 0, east = 0;  // the area's bounding box, degrees
  std::vector<std::vector<GeoPoint>> rings;         // the area's outline: outer rings, holes
  std::vector<AreaMapCell> cells;
  std::vector<AreaMapStep> curve;  // by time
  double windowHours = 0.0;        // the window's length, hours
  double fractionSeen = 0.0;       // by the window's end, 0 .. 1
  bool hasTimeToFull = false;      // every cell seen, timeToFullH hours after the start
  double timeToFullH = 0.0;
  std::string title;              // the heading; may be empty
  const MapLand *land = nullptr;  // null: no land
};

// The SVG map of an area: its cells shaded by the passes that see each over land, the area's
// outline, a legend, and beside them the curve of the fraction seen at least once against
// time.
std::string svgAreaMap(const AreaMapInput &in);

#if KOVA_HAVE_AREA
// The map of an area run (svgAreaMap) titled "KOVA area coverage START to STOP, radius R km,
// cell C°".
std::string areaMap(const kova::PlanRequest &request, const kova::AreaRun &run,
                    const MapLand *land);
#endif

// ---- The map of a run ----------------------------------------------------------------------

// What svgMap needs beyond the run.
struct MapSettings {
  const MapLand *land = nullptr;  // null: no land
  // Called as the passes are drawn (done of total), for a progress bar; may be empty.
  std::function<void(std::size_t done, std::size_t total)> progress;
};

// More passes than this: thin tracks, no swaths and no labels.
constexpr std::size_t kMapThinThreshold = 60;
// More passes than this: the density of tracks instead of the tracks.
constexpr std::size_t kMapDensityThreshold = 600;

// The SVG map of a point run (the single point, or the band's): land, the point, the search
// circle (or the band's box), every pass's ground track with its swath edges at the
// reported range, labels that never overlap (or numbered tracks and a table), a scale and a
// legend.
std::string svgMap(const kova::PlanRequest &request, const kova::PlanPoint &point,
                   const SwathModel &model, const MapSettings *settings = nullptr);

}  // namespace kova

#endif  // KOVA_MAPS_H
