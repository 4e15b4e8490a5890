// plan_request.h: what a run of the planner is asked, for every kind of run (a point, the
// band, a list of sites, the grid of a region), and the one validator of it.
//
// A PlanRequest holds values only: dates as the date library's year_month_day, the point
// in single precision as the search holds it, the sites themselves (not a file), the
// region's bounds. A field that is not given stays empty (std::optional), so that the
// validator can say which option is missing or does not belong with another.
//
// Every front end reads its user's words into a request through PlanOptionReader (the
// command line's options, the server's query parameters, the Python module's options),
// which checks each value as it is read, with the command line's texts; then
// validatePlanRequest checks the whole request. A request built from values directly goes
// through validatePlanRequest alone, which checks the values too.
#ifndef KOVA_PLAN_REQUEST_H
#define KOVA_PLAN_REQUEST_H

#include <date/date.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kova_conditions.h"
#include "kova_search.h"

namespace kova {

struct Area;  // an area of interest (kova_area.h)

// What is searched: one point, the band round a point's longitude, each site of a list as a
// point, each cell of a region's grid as a point, or each cell of an area (kova_area) whose
// centre lies inside it as a point.
enum class PlanKind { kPoint, kBand, kSites, kRegion, kArea };

// The output the run is written as (formats/). The run itself depends on it only where a
// format needs something the others do not (the text format's reports, KML's passes).
enum class PlanFormat {
  kText,
  kCsv,
  kJson,
  kIcs,
  kKml,
  kGeojson,
  // A region's figures as a raster / gridded file (gis/): only to a named file.
  kGeotiff,
  kNetcdf,
};

// The revisit figure a region's heat map and KML colour the cells by.
enum class MapFigure { kPasses, kDayPasses, kMaxGapH, kMeanGapH };

// "text", "csv", "json", "ics", "kml", "geojson", "geotiff", "netcdf".
const char *formatName(PlanFormat format);
// "passes", "day_passes", "max_gap_h", "mean_gap_h".
const char *mapFigureName(MapFigure figure);

// One site of a list, as searched.
struct Site {
  std::string name;        // the name column's text, else the 1-based data-row number
  float latitude = 0.0f;   // degrees, -90 .. 90, single precision as the search holds it
  float longitude = 0.0f;  // degrees, -360 .. 360, not normalised
  float radius = 0.0f;     // km, 0 .. 800: the site's radius_km, else the request's radius
  int line = 0;            // the line of the sites file where the site's row begins
};

// A region: south, west, north, east, degrees.
struct RegionBounds {
  double south = 0.0;
  double west = 0.0;
  double north = 0.0;
  double east = 0.0;
};

// Part index (1-based) of count consecutive parts of a run's points.
struct Shard {
  int index = 1;
  int count = 1;
};

struct PlanRequest {
  std::optional<date::year_month_day> start;  // the first day searched (from 00:00 UTC)
  std::optional<date::year_month_day> stop;   // the last day (the search's 01:00 UTC)
  std::optional<float> latitude;              // degrees, the point (not with sites, region)
  std::optional<float> longitude;             // degrees, not normalised
  std::optional<float> radius;                // km; with sites, for those without their own
  bool band = false;                          // the band search round the point's longitude
  // The sites of a sites run. Given (even empty) when the run is over sites: the command line
  // marks it when it reads --sites and fills it once the file is read (parseSitesCsv).
  std::optional<std::vector<Site>> sites;
  std::optional<RegionBounds> region;   // a region run, with cellDeg
  std::optional<double> cellDeg;        // the grid's cell size, degrees
  std::optional<PlanFormat> format;     // not given: text, or csv for the figures (planFormat)
  bool stats = false;                   // a sites run writes the revisit figures
  bool map = false;                     // a map is drawn (a point's passes, a region's cells)
  std::optional<MapFigure> mapFigure;   // a region's map and KML colour (default passes)
  std::optional<std::string> timeZone;  // an IANA zone: the passes gain their local time
  std::optional<Shard> shard;           // only part of a sites or region run
  int threads = 0;                      // threads of a many-point run; 0: every core usable
  // The planner's own conditions on the passes (--segment, --lmst, --ut, --sun-above,
  // --sun-below; an absent member sets none) and the calendar's reminder (--remind, minutes
  // ahead of each event). Every list and figure but the text report holds only the passes
  // of the window [start 00:00 UTC, stop + 1 day 00:00 UTC) that meet the conditions.
  PassConditions conditions;
  std::optional<int> remindMinutes;
  // An area run (with cellDeg): the area's polygons (parseAreaGeoJson). Given (even null)
  // when the run is over an area: the command line marks it when it reads --area and fills
  // it once the file is read.
  std::optional<std::shared_ptr<const Area>> area;
  bool curve = false;  // an area run's curve is written (--curve FILE)
  // The map as a PNG picture (--map FILE.png; else the SVG text) and its width in pixels
  // (--map-width, kMinMapWidthPx .. kMaxMapWidthPx; not given: kDefaultMapWidthPx).
  bool mapPng = false;
  std::optional<int> mapWidthPx;
};

// The kind of run the request asks for (sites, then region, then area, then band, else
// point).
PlanKind planKind(const PlanRequest &request);
// The format the run is written as: the one given, else csv for the figures (a region, or
// stats), else text.
PlanFormat planFormat(const PlanRequest &request);
// The map figure: the one given, else passes.
MapFigure planMapFigure(const PlanRequest &request);
// The request's shard: the one given, else 1 of 1.
Shard planShard(const PlanRequest &request);
// A PNG map's width, pixels: the one given, else mission::kDefaultMapWidthPx.
int planMapWidth(const PlanRequest &request);

// ---- Reading a request option by option -----------------------------------------------------

enum class PlanOptionKind { kUnknown, kFlag, kValue };

// Reads the options of a run in the order a user gave them, each by its name (the command
// line's, without the dashes) and its text, into a request, with the command line's checks
// and texts: a date or number that does not read strictly, a value out of range, an option
// given twice. The first fault ends the reading; the caller then says *error (one line, no
// newline, without the program's name).
//
// Options: start, stop (YYYY-MM-DD), lat, lon, radius, band (flag), format, map-figure,
// tz, stats (flag), region (S,W,N,E), cell, threads, shard (K/N), segment
// (ascending|descending), lmst and ut (HH:MM-HH:MM), sun-above and sun-below (degrees),
// remind (minutes), map-width (pixels); and the files of the
// command line, whose names the request does not keep: data (nothing in the request), map
// (request.map, and request.mapPng for a name ending in .png), sites (request.sites given, empty until the caller reads the file), area
// (request.area given, null until the caller reads the file), curve (request.curve).
class PlanOptionReader {
 public:
  explicit PlanOptionReader(PlanRequest *request) : request_(request) {}

  // Whether the name is an option, and whether it takes a value.
  static PlanOptionKind kindOf(const std::string &name);

  // The option nearest a name that is not one ("radius" for "radious"), or empty when none
  // is within two edits and a third of its letters.
  static std::string nearest(const std::string &name);

  // One option: its value for an option that takes one (null for a flag). False with
  // *error on a fault: "unknown option '--NAME'" (with " (did you mean --OPTION?)" when
  // one is near), "option '--NAME' needs a value", "option
  // '--NAME' takes no value", "option '--NAME' given more than once", or the value's fault.
  bool read(const std::string &name, const std::string *value, std::string *error);

  // Whether an option of this name was read.
  bool given(const std::string &name) const;

 private:
  PlanRequest *request_;
  std::vector<std::string> seen_;
};

// The whole request's checks, in the command line's order and with its texts, after every
// option is read: each value in range (as the reader checks it), the kinds of run not mixed
// ("--sites and --region cannot be combined"), the options that belong to one kind only,
// the format for the kind, the options a kind needs ("missing --start, --lat"), the start
// not after the stop, the region's grid (makeRegionGrid) and what may be drawn of it, and
// the time zone in the system's database (findTimeZone). Empty when the request may run;
// else the first fault (one line, no newline, without the program's name). The sites
// themselves are not checked here (parseSitesCsv checks a file's).
std::string validatePlanRequest(const PlanRequest &request);

// The options of a run given as (name, value) pairs in order, read by a PlanOptionReader
// and then validated: empty on success, else the first fault. A value holding a NUL byte,
// which no command-line argument can, is refused ("--NAME: the value holds a NUL
// character").
struct PlanOption {
  std::string name;
  std::optional<std::string> value;  // none for a flag
};
std::string readPlanOptions(const std::vector<PlanOption> &options, PlanRequest *request);

// ---- Values read strictly ---------------------------------------------------------------

// Strict YYYY-MM-DD (Gregorian, the day within its month); nullopt on anything else.
std::optional<date::year_month_day> parseIsoDate(const std::string &text);

// Strict decimal number ([sign] digits [. digits] [e [sign] digits], or with the digits
// after the point only); false on anything else, a trailing character included.
bool parseStrictReal(const char *text, double *value);

// YYYY-MM-DD.
std::string isoDateText(const date::year_month_day &date);

// The search library's date of a calendar date.
kova::Date searchDate(const date::year_month_day &date);

// Shortest decimal text that reads back as exactly the same double, or float.
std::string shortestReal(double value);
std::string shortestReal(float value);

// ---- Sites, grids and shards ------------------------------------------------------------

// The sites of a sites file's bytes (CSV, RFC 4180). defaultRadius: the request's radius,
// for the sites without a radius_km of their own (none: every site needs one). False with
// *error ("line L, column C (name): ...") on the first fault.
bool parseSitesCsv(const std::string &bytes, std::optional<float> defaultRadius,
                   std::vector<Site> *sites, std::string *error);

// A region's grid: cells of cellDeg x cellDeg degrees from the south-west corner, rows from
// south to north, west to east within a row; the last row and column clipped to the region.
struct RegionGrid {
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;  // degrees
  double cellDeg = 0.0;                                     // degrees
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  std::int64_t cells() const { return rows * columns; }
};

// The grid of a region; false with *error (naming --region or --cell) when the region or the
// cell is not usable or the grid would hold more than mission::kMaxGridCells cells.
bool makeRegionGrid(const RegionBounds &region, double cellDeg, RegionGrid *grid,
                    std::string *error);

// One cell: its edges (degrees) and its centre as searched (single precision).
struct GridCell {
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;
  float lat = 0.0f, lon = 0.0f;
};
GridCell gridCell(const RegionGrid &grid, std::int64_t index);

// The part [*begin, *end) of 0 .. total that is shard k of n (1 <= k <= n): n consecutive
// parts whose sizes differ by at most one, the larger ones last.
void shardRange(std::int64_t total, int k, int n, std::int64_t *begin, std::int64_t *end);

}  // namespace kova

#endif  // KOVA_PLAN_REQUEST_H
