// kova_area.h: areas of interest and matchups, as a library.
//
// An area is read from GeoJSON (parseAreaGeoJson) into plain polygons whose longitudes are
// made contiguous (one convention for an area given split at 180 degrees or with
// longitudes beyond 180), laid over with the cells of a grid (areaCells), and the
// crossings the point search finds at each cell's centre are tallied into the area's
// figures (AreaTally, areaFigures): per pass the share of the area's surface it sees, and
// over time the share seen at least once. Matchups pair ground records (an observations
// CSV, parseObservationsCsv) with the passes that cross each record's place within a window
// of its time (matchObservation).
//
// The caller runs the point searches (kova::PointSearcher); nothing here searches, prints,
// exits or changes directory. Every failure carries a code (AreaErrorCode) beside a one-line
// text. The polygons are handled by GEOS through its reentrant C interface, one context per
// call, so that every routine here may be called from any number of threads at once; an
// AreaTally is one caller's (thread's) at a time.
#ifndef KOVA_AREA_H
#define KOVA_AREA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kova_search.h"
#include "leap_second_table.h"
#include "mission.h"

namespace kova {

// ---- Limits ----------------------------------------------------------------------------------

// The size of an area file or an observations file: the sites file's (mission.h), which
// also limits an observations file's physical lines (mission::kMaxSitesLineBytes).
constexpr std::size_t kMaxAreaFileBytes = mission::kMaxSitesFileBytes;  // 64 MiB
// A GeoJSON file's values (every number, string, array and object counts one) and the depth
// its arrays and objects nest to. A position is three values; 4 million values keep the
// parsed document within a few hundred MB, and hold over a million positions.
constexpr std::size_t kMaxAreaJsonValues = 4000000;
constexpr std::size_t kMaxAreaJsonDepth = 256;
// More cells than this in the grid over an area's bounding box are refused (as a region's).
constexpr std::int64_t kMaxAreaCells = 10000000;
// The cells an area run keeps for the passes' shapes (GeoJSON, KML): each pass's cells
// seen, summed over the passes. 4 bytes each, so at most 200 MB held; past it the run is
// refused (a coarser cell, or the csv and json lists, which keep none).
constexpr std::int64_t kMaxAreaPassCells = 50000000;
// The sphere the cells' surfaces are measured on: the mean Earth radius, km.
constexpr double kAreaEarthRadiusKm = 6371.0088;

// ---- Failures --------------------------------------------------------------------------------

enum class AreaErrorCode : std::uint8_t {
  kNone,
  kFileUnreadable,    // not a regular file, cannot be opened or read
  kFileTooLarge,      // larger than kMaxAreaFileBytes
  kNotJson,           // not JSON text
  kJsonTooLarge,      // more values than kMaxAreaJsonValues, or nested deeper than the limit
  kNotGeoJson,        // JSON, but not a GeoJSON object of a known type
  kNotPolygon,        // a GeoJSON geometry that is not a Polygon or a MultiPolygon
  kBadCoordinates,    // a position or a ring that is not one (length, range, not closed)
  kInvalidPolygon,    // GEOS finds the polygon invalid (its reason and location in the text)
  kEmptyArea,         // no surface: nothing given, or every polygon empty
  kGeometryFailed,    // GEOS could not compute (its message in the text)
  kBadCell,           // the cell size is not usable
  kTooManyCells,      // more than kMaxAreaCells cells
  kNoCellInside,      // no cell centre lies inside the area
  kBadHits,           // the crossings given for the cells do not fit the cells
  kBadCsv,            // the observations file breaks the CSV rules, or is empty
  kMissingColumn,     // the header row lacks a required column
  kBadValue,          // a latitude, longitude, radius or name field is not usable
  kBadTime,           // a time field is not a strict ISO 8601 instant, or cannot be converted
  kBadWindow,         // the matchup window is not a number of minutes at least 0
  kTooManyPassCells,  // the passes' cells kept for their shapes pass the tally's limit
};

struct AreaError {
  AreaErrorCode code = AreaErrorCode::kNone;
  std::string text;  // one line, naming the value and what was expected
};

// ---- Reading a file --------------------------------------------------------------------------

// The bytes of an area or observations file: a regular file only, read whole, at most
// kMaxAreaFileBytes. The text names no file.
bool readAreaInputFile(const std::string &path, std::string *bytes, AreaError *error);

// ---- The area --------------------------------------------------------------------------------

struct LonLat {
  double lon;  // degrees
  double lat;  // degrees
};

// One polygon: rings[0] the outer boundary, the others its holes; each ring closed (its
// last position repeats its first).
struct AreaPolygon {
  std::vector<std::vector<LonLat>> rings;
};

// An area: non-overlapping polygons with contiguous longitudes (see parseAreaGeoJson), and
// the bounding box of them all, degrees: west < east <= west + 360, -180 <= west < 180.
struct Area {
  std::vector<AreaPolygon> polygons;
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;
};

// The area of GeoJSON bytes (a Polygon, a MultiPolygon, a Feature or a FeatureCollection of
// them).
bool parseAreaGeoJson(const std::string &bytes, Area *area, AreaError *error);

// ---- Its cells -------------------------------------------------------------------------------

// The grid over an area's bounding box: cells of cellDeg degrees from its south-west corner,
// rows from south to north, west to east within a row, the last row and column clipped to
// the box (the layout of a region's grid).
struct AreaGrid {
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;  // degrees
  double cellDeg = 0.0;                                     // degrees
  std::int64_t rows = 0;
  std::int64_t columns = 0;
};

// One cell whose centre lies inside the area.
struct AreaCell {
  std::int64_t index;               // in the grid: row * columns + column
  double south, west, north, east;  // corners, degrees (longitudes contiguous, as the area's)
  float lat, lon;                   // the centre as searched (single precision; the longitude
                                    // less 360 when above 360, for the search's -360 .. 360)
  double weightKm2;                 // the cell's surface on the sphere, km^2
};

struct AreaCells {
  AreaGrid grid;
  std::vector<AreaCell> cells;  // in grid order
  double totalKm2 = 0.0;        // the sum of the cells' weights, in grid order
};

// The surface of a latitude-longitude cell on the sphere of kAreaEarthRadiusKm, km^2.
double cellSurfaceKm2(double south, double west, double north, double east);

// The cells of an area whose centres lie inside it.
bool areaCells(const Area &area, double cellDeg, AreaCells *cells, AreaError *error);

// ---- Its figures -----------------------------------------------------------------------------

// One pass over the area: one segment of one orbit, seen from at least one cell.
struct AreaPass {
  std::int32_t orbit;
  Segment segment;
  double firstTai;  // the earliest and the latest crossing of the area's cells, TaiSeconds
  double lastTai;
  std::int64_t cells;   // the cells that see it
  double areaFraction;  // their weight over the area's
};

// One row of the curve of the area seen at least once: a pass that first sees some cells.
struct CoverageRow {
  double tai;  // the last of those first sightings, TaiSeconds
  std::int32_t orbit;
  Segment segment;
  std::int64_t newCells;  // cells this pass sees first
  double fraction;        // of the area seen at least once up to tai
};

// (The gaps between the passes: kova::gapHours, GapHours, of the search library.)

struct AreaFigures {
  std::vector<AreaPass> passes;    // by first crossing, then orbit, then segment
  std::vector<CoverageRow> curve;  // by time
  std::int64_t cells = 0;
  std::int64_t cellsSeen = 0;
  double fractionSeen = 0.0;   // of the area seen at least once by the end
  bool hasTimeToFull = false;  // every cell seen
  double timeToFullH = 0.0;    // hours from the window's start until the last cell is seen
  GapHours gaps;               // between the passes' first crossings
  // Only when the tally keeps them (AreaTallyOptions::keepCells): passCells[i], the
  // positions in AreaCells::cells of the cells that see passes[i], ascending.
  std::vector<std::vector<std::uint32_t>> passCells;
};

// What an AreaTally keeps beyond the figures.
struct AreaTallyOptions {
  bool keepCells = false;  // each pass's cells (AreaFigures::passCells), for its shape
  std::int64_t maxPassCells = kMaxAreaPassCells;  // the cells kept, summed over the passes
};

// The figures of an area from the crossings its cells' point searches find, one cell at a
// time (so that a caller with millions of cells never holds all their crossings).
class AreaTally {
 public:
  explicit AreaTally(const AreaCells &cells, const AreaTallyOptions &options = {});
  // The crossings the point search at cells.cells[position]'s centre found; every cell once.
  // With keepCells, false with kTooManyPassCells once the kept cells pass the limit.
  bool add(std::size_t position, const std::vector<Crossing> &crossings, AreaError *error);
  // The figures, once every cell has been added. windowStartTai: the window's start,
  // TaiSeconds.
  bool finish(double windowStartTai, AreaFigures *figures, AreaError *error) const;

 private:
  struct PassTotals {
    std::int32_t orbit;
    Segment segment;
    double firstTai, lastTai;
    std::int64_t cells;
    double weightKm2;
    std::vector<std::uint32_t> seen;  // with keepCells: the positions of its cells
  };
  AreaTallyOptions options_;
  std::int64_t kept_ = 0;             // the cells held in the passes' seen lists
  std::vector<double> weights_;       // of each cell, km^2
  double totalKm2_ = 0.0;             // as AreaCells::totalKm2
  std::vector<double> firstSeen_;     // of each cell, TaiSeconds; NaN while unseen
  std::vector<std::int32_t> seenBy_;  // the pass that saw it first (index into passes_), or -1
  std::vector<unsigned char> added_;
  std::size_t addedCount_ = 0;
  std::vector<PassTotals> passes_;                             // in the order first met
  std::unordered_map<std::uint64_t, std::int32_t> passIndex_;  // orbit and segment: index
  std::vector<std::pair<std::uint64_t, double>> scratch_;      // one cell's crossings, sorted
};

// The same figures from every cell's crossings at once (hits[i]: those of cells.cells[i]).
bool areaFigures(const AreaCells &cells, const std::vector<std::vector<Crossing>> &hits,
                 double windowStartTai, AreaFigures *figures, AreaError *error);

// The union of some of an area's cells (a pass's cells seen, AreaFigures::passCells) as
// polygons with their holes, split at 180 degrees with every longitude within -180 .. 180.
bool cellsUnion(const AreaCells &cells, const std::vector<std::uint32_t> &positions,
                std::vector<AreaPolygon> *polygons, AreaError *error);

// ---- Matchups --------------------------------------------------------------------------------

// One ground record of an observations file.
struct Observation {
  std::string name;        // the name column's text, else the 1-based data-row number
  float latitude = 0.0f;   // degrees, -90 .. 90, single precision as the search holds it
  float longitude = 0.0f;  // degrees, -360 .. 360, not normalised
  float radius = 0.0f;     // km, 0 .. 800: the record's radius_km, else the default radius
  std::string timeText;    // the time field as written (surrounding blanks removed)
  double tai = 0.0;        // its instant, TaiSeconds
  int line = 0;            // the line of the file where the record's row begins
};

// A strict ISO 8601 instant (YYYY-MM-DDThh:mm[:ss[.fff]] then Z or an offset +hh:mm, +hhmm or
// +hh) as TaiSeconds. *why: what is wrong, on failure.
bool parseIsoInstant(const LeapSecondTable &leaps, const std::string &text, double *tai,
                     std::string *why);

// The records of an observations file's bytes.
bool parseObservationsCsv(const std::string &bytes, const LeapSecondTable &leaps,
                          bool haveDefaultRadius, float defaultRadius,
                          std::vector<Observation> *records, AreaError *error);

// One pass of a record's point within the window of its time.
struct Matchup {
  std::size_t pass;   // its index in the passes given
  Crossing crossing;  // the pass
  double offsetMin;   // crossing minus record, minutes (TAI: continuous across leap seconds)
};

// The passes of a record's point whose crossing lies within +- withinMinutes of its time.
bool matchObservation(double recordTai, const std::vector<Crossing> &passes, double withinMinutes,
                      std::vector<Matchup> *matchups, AreaError *error);

// The dates a point search must be given to find every pass within +- withinMinutes of a
// record's time.
bool matchupSearchDates(const LeapSecondTable &leaps, double recordTai, double withinMinutes,
                        Date *start, Date *stop, AreaError *error);

}  // namespace kova

#endif  // KOVA_AREA_H
