// maps.h: the planner's maps and KML: land outlines, label placement, the heat map, and the
// KML documents, all built from plain data so that every kind of run can feed them.
//
// The renderers take a MapPass per pass (mapPassFrom is the one place that reads the
// search's per-pass record), the land of loadMapLand, and plain region or site data; none
// of them reads a file, prints or exits.
#ifndef KOVA_PLANNER_MAPS_H
#define KOVA_PLANNER_MAPS_H

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "planner.h"

// ---- One pass, as the maps and KML draw it -------------------------------------------------

struct MapPass {
  int orbit = 0;
  int rangeKm = 0;           // the search's 20 km step
  bool ascending = true;     // the reported segment
  std::string direction;     // "NE", "NW", "SE", "SW", or empty within 20 km
  std::string crossingUtc;   // YYYY-MM-DDThh:mm:ssZ
  double crossingTai = 0.0;  // TaiSeconds
  std::string lmst;          // hh:mm:ss
  std::string reportUt;      // the report's "YYYY-MM-DD hh:mm"
  float lonMaxLat = 0.0f;    // the orbit's maximum-latitude longitude, degrees
};

// The map's view of one pass of the search.
MapPass mapPassFrom(const PassRecord &pass);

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

// The viridis colour at t (0 .. 1, clamped) as "#rrggbb".
std::string viridisColour(double t);

// "map [######      ]  45%": a progress bar of `width` cells for done of total.
std::string progressBarText(std::size_t done, std::size_t total, int width);

// ---- The heat map --------------------------------------------------------------------------

// One cell of a region: its centre, degrees, and the figure's value (NaN: no value); its
// edges, degrees, when they are not the cell-size square round the centre (a region's last
// row and column, clipped at its edge), else NaN.
struct HeatCell {
  double lat, lon;
  double value;
  double south = NAN, west = NAN, north = NAN, east = NAN;
};

struct HeatMapInput {
  double south = 0, west = 0, north = 0, east = 0;  // the region, degrees
  double cellDeg = 1.0;                             // the cell size, degrees
  std::vector<HeatCell> cells;
  std::string figure = "passes";  // passes, day_passes, max_gap_h or mean_gap_h
  std::string title;              // the heading (for instance the dates); may be empty
  const MapLand *land = nullptr;  // land drawn over the cells as outlines; null: none
};

// The figure's name for a reader ("passes", "passes in daylight", ...).
std::string heatFigureLabel(const std::string &figure);

// The SVG heat map of a region: cells coloured by the figure on the viridis scale, a legend
// of that scale (and of "no value"), land outlines over the cells, a graticule and a scale
// bar.
std::string svgHeatMap(const HeatMapInput &in);

// ---- KML -----------------------------------------------------------------------------------

// The opening of a KML 2.2 document named `name`: the XML declaration, <kml><Document>, and
// the shared styles (#ascending, #descending, #point, #circle); close with kmlDocumentEnd().
std::string kmlDocumentStart(const std::string &name);
inline std::string kmlDocumentEnd() { return "</Document>\n</kml>\n"; }

// One pass as a Placemark: its ground-track segment near (refLat, refLon) as a LineString
// and its swath at the reported range as a Polygon, named with orbit and time, the record as
// its description, styled #ascending or #descending.
std::string kmlPassPlacemark(const MapPass &pass, const SwathModel &model, double refLat,
                             double refLon);

// A point run as a KML document: the point (or the band's box), the search circle, and one
// Placemark per pass.
std::string pointKml(const kova::PlanRequest &request, const kova::PlanPoint &point,
                     const SwathModel &model);

// A site and its passes.
struct KmlSite {
  std::string name;
  double lat = 0.0, lon = 0.0;  // degrees
  double radiusKm = 0.0;        // the radius searched
  std::vector<MapPass> passes;
};

// A Folder for one site: its point, its search circle and a Placemark per pass.
std::string kmlSiteFolder(const KmlSite &site, const SwathModel &model);

// A Placemark for one cell of a region: the cell as a Polygon filled with the viridis
// colour of its value between minValue and maxValue (grey for no value), named with the cell
// and the figure's value.
std::string kmlCellPlacemark(const HeatCell &cell, double cellDeg, const std::string &figure,
                             double minValue, double maxValue);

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

#endif  // KOVA_PLANNER_MAPS_H
