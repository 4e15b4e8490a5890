// formats.h: the renderers of the planner's runs, from values (plan/plan.h) to bytes: the
// finder's text report, CSV (RFC 4180), JSON, iCalendar (RFC 5545), KML 2.2 and GeoJSON,
// each with its one quoting or escaping routine.
//
// A run is rendered in pieces as its points come (PlanWriter: head, each point, tail), so
// that a front end can write a run too large to hold as it is computed; renderPlan renders
// a whole result held in memory. Nothing here prints, reads a file or the environment but
// icsTimestamp, which reads SOURCE_DATE_EPOCH.
#ifndef KOVA_FORMATS_H
#define KOVA_FORMATS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kova_gis.h"
#include "maps.h"
#include "plan.h"
#if KOVA_HAVE_AREA
#include "plan_matchups.h"
#endif

namespace kova {

// ---- Quoting, one routine per syntax --------------------------------------------------------

// A field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a comma, a quote
// or a line break.
std::string csvQuoted(const std::string &value);
// A JSON string literal.
std::string jsonQuoted(const std::string &value);
// An iCalendar TEXT value, escaped: the conditions library's icsTextValue, the one escaper
// of the calendars (this name kept for the writers).
inline std::string icsEscaped(const std::string &value) { return icsTextValue(value); }
// One iCalendar content line, folded at 75 octets, with CRLF line ends.
std::string icsContentLine(const std::string &line);
// (XML text: kmlXmlText of the GIS library, which the SVG maps and KML share.)

// ---- One pass, one point's figures ----------------------------------------------------------

// The CSV columns of one pass (orbit, range_km, segment, direction, crossing_utc,
// crossing_tai, lmst, lon_max_lat, and with localTime local_time last), comma-separated,
// without a line end: the same columns for a point and for a site.
std::string passCsvFields(const PassRecord &pass, bool localTime = false);
// The JSON object of one pass (the CSV columns' members, direction null within 20 km, and
// with localTime "local_time" last).
std::string passJsonObject(const PassRecord &pass, bool localTime = false);
// The figures as CSV fields (comma-separated, the --stats columns' order), or as JSON
// members ("\"passes\": 3, ..."), without braces.
std::string figuresCsvFields(const RevisitFigures &figures);
// The conditions applied as a JSON object: "segment", "lmst", "ut" (texts), "sun_above_deg",
// "sun_below_deg" (numbers), each only when set; {} for none.
std::string conditionsJsonObject(const PassConditions &conditions);
// geojson: every real with its decimal point (geojsonReal), for readers that type columns.
std::string figuresJsonMembers(const RevisitFigures &figures, bool geojson = false);

// The same texts appended to a buffer, for the writers of many rows (one buffer per chunk,
// numbers through std::to_chars): a pass's CSV columns and JSON object, the figures' CSV
// fields and JSON members, and a JSON string literal.
void appendPassCsv(std::string *out, const PassRecord &pass, bool localTime = false);
void appendPassJson(std::string *out, const PassRecord &pass, bool localTime = false);
void appendFiguresCsv(std::string *out, const RevisitFigures &figures);
void appendFiguresJson(std::string *out, const RevisitFigures &figures);
void appendJsonQuoted(std::string *out, const std::string &value);
// The one walk over the figures behind appendFiguresCsv, appendFiguresJson and
// figuresJsonMembers: the same fields in the same order, spelled as csv fields, json members,
// or json members whose reals always carry a decimal point (geojson properties).
enum class FiguresSpelling { kCsv, kJson, kGeojson };
void appendFigureFields(std::string *out, const RevisitFigures &figures, FiguresSpelling spelling);

// ---- An area run --------------------------------------------------------------------------

// An area run's passes (orbit, segment, area_fraction, cells_seen, first and last
// crossing's UTC and TAI), or with --stats its figures (cells, passes, the gaps,
// time_to_full_h, fraction_seen), as --format csv or json; the passes as geojson or kml
// (areaGeojson, areaKml).
std::string areaOutput(const PlanRequest &request, const AreaRun &run);
// The curve of the area seen at least once (time_utc, time_tai, orbit, segment, new_cells,
// fraction_seen), one row per pass that first sees some of it, as CSV.
std::string areaCurveCsv(const AreaRun &run);
// The whole run as one JSON document: the pass list's members, then "figures" (the --stats
// object), "curve" (the --curve rows) and "conditions".
std::string areaDocumentJson(const PlanRequest &request, const AreaRun &run);
// The passes with the part of the area each sees (AreaRun::shapes): a GeoJSON
// FeatureCollection, one Feature per pass with the csv's columns as its properties, and a
// KML document, one Placemark per pass with typed fields.
std::string areaGeojson(const PlanRequest &request, const AreaRun &run);
std::string areaKml(const PlanRequest &request, const AreaRun &run);

// ---- iCalendar -------------------------------------------------------------------------------

// The UID of a pass's event: orbit, search kind, point (and site name), radius searched:
// "79741-point-30.5_-80.5-780km@kova".
std::string icsEventUid(int orbit, bool band, float latitude, float longitude,
                        const std::string &siteName, float radiusKm);

// The instant for DTSTAMP, "YYYYMMDDTHHMMSSZ": SOURCE_DATE_EPOCH when it is set to whole
// seconds from 1970 to 9999, else the clock; *warning (not null) is set, one line without the
// program's name, when SOURCE_DATE_EPOCH is set but not usable, else cleared.
std::string icsTimestamp(std::string *warning);

// The start of a calendar named `name`: VCALENDAR, VERSION, PRODID, CALSCALE and the
// calendar's name; close with icsContentLine("END:VCALENDAR").
std::string icsCalendarStart(const std::string &name);

// Where an event's pass was searched: the point (or the band round its longitude), and for
// a site its name (empty for a point).
struct IcsPlace {
  bool band = false;
  float latitude = 0.0f;
  float longitude = 0.0f;
  std::string siteName;
  float radiusKm = 0.0f;   // the radius searched
  int remindMinutes = -1;  // --remind: a display alarm this many minutes ahead; negative: none
};
// One pass as a VEVENT (the same event for a point, the band and a site).
std::string icsPassEvent(const IcsPlace &place, const PassRecord &pass, const std::string &dtstamp);

// ---- KML -------------------------------------------------------------------------------------

// The opening of a KML 2.2 document named `name` (and described by `description`, when one is
// given): the XML declaration, <kml><Document>, and the shared styles (#ascending,
// #descending, #point, #circle), then, with a schemaId, the typed Schema of `fields`
// (kmlSchema) that the placemarks' SchemaData name; close with kmlDocumentEnd().
std::string kmlDocumentStart(const std::string &name, const std::string &schemaId = "",
                             const std::vector<KmlField> &fields = {},
                             const std::string &description = "");
inline std::string kmlDocumentEnd() { return "</Document>\n</kml>\n"; }

// The typed fields of the passes (Schema kKmlPassSchema: the CSV's columns by their names)
// and of a region's cells (kKmlCellSchema: lat, lon, figure, value).
constexpr const char *kKmlPassSchema = "pass";
constexpr const char *kKmlCellSchema = "cell";
const std::vector<KmlField> &kmlPassFields();
const std::vector<KmlField> &kmlCellFields();
// One pass's values of kmlPassFields; lean: orbit, range_km, segment and direction only (the
// short record of a document of many passes).
std::vector<KmlFieldValue> kmlPassValues(const MapPass &pass, bool lean = false);

// One pass as a Placemark: its ground-track segment near (refLat, refLon) as a LineString
// and its swath at the reported range as a Polygon, named with orbit and time, the record as
// typed ExtendedData, styled #ascending or #descending.
// trackOnly: the short form of a document of many passes (kmlPassFolders): the short typed
// record (kmlPassValues' lean) and a shorter, coarser track alone, without
// the swath.
std::string kmlPassPlacemark(const MapPass &pass, const SwathModel &model, double refLat,
                             double refLon, bool trackOnly = false);

// More passes than this in one document or folder: each pass a track alone
// (kmlPassPlacemark's trackOnly) and the passes in a Folder per year of their crossing.
constexpr std::size_t kKmlManyPasses = 2000;

// The Placemarks of a point's passes in their order (kmlPassPlacemark near refLat, refLon):
// as they are up to kKmlManyPasses; past it tracks alone in a Folder per UTC year, named
// "YYYY (N passes)".
std::string kmlPassFolders(const std::vector<MapPass> &passes, const SwathModel &model,
                           double refLat, double refLon);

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
std::string kmlCellPlacemark(const HeatCell &cell, double cellDeg, MapFigure figure,
                             double minValue, double maxValue);

// A region's cells as a KML 2.2 document named `name`: one Placemark per cell
// (kmlCellPlacemark), coloured between the smallest and the largest value of the cells.
std::string kmlRegionDocument(const std::string &name, const std::vector<HeatCell> &cells,
                              double cellDeg, MapFigure figure);

// ---- GeoJSON passes ----------------------------------------------------------------------------

// A real for a GeoJSON property: the text given, with ".0" when it has no point or exponent
// (so that readers type the property as a real); null for an empty or non-finite text.
std::string geojsonReal(const std::string &text);

// One pass as a Feature: a GeometryCollection of its ground-track segment near (refLat,
// refLon) and its swath at the reported range, each split at 180 degrees into a Multi-
// geometry when it crosses it; the csv's columns as typed properties, with "site" first
// when site is not null.
std::string passGeojsonFeature(const PassRecord &pass, const SwathModel &model, double refLat,
                               double refLon, bool localTime, const std::string *site = nullptr);

// ---- A point run (the single point, or the band's) -----------------------------------------

// The finder's report of a point (point search) or the band program's lines
// (kova::finderReport), without the search's messages.
std::string textReport(const PlanRequest &request, const PlanPoint &point);
// CSV: a header row, then one row per pass, CRLF line ends.
std::string pointCsv(const PlanRequest &request, const PlanPoint &point);
// JSON: one object with the query and the array "passes".
std::string pointJson(const PlanRequest &request, const PlanPoint &point);
// iCalendar: one event per pass. dtstamp: "YYYYMMDDTHHMMSSZ".
std::string pointIcs(const PlanRequest &request, const PlanPoint &point,
                     const std::string &dtstamp);
// KML: the point (or the band's box), the search circle, and one Placemark per pass.
std::string pointKml(const PlanRequest &request, const PlanPoint &point, const SwathModel &model);
// GeoJSON: a FeatureCollection with the query as members and one Feature per pass.
std::string pointGeojson(const PlanRequest &request, const PlanPoint &point,
                         const SwathModel &model);
// The point run's output in its request's format (text: textReport, without the search's
// messages, which the caller writes first).
std::string pointOutput(const SwathModel &model, const PlanRequest &request, const PlanPoint &point,
                        const std::string &dtstamp);

// ---- Sites and regions, in pieces ------------------------------------------------------------

// What the writers of a sites run need besides the sites.
struct SitesRun {
  date::year_month_day start;
  date::year_month_day stop;
  PlanFormat format = PlanFormat::kText;
  bool stats = false;
  bool haveDefaultRadius = false;
  float defaultRadius = 0.0f;  // --radius as searched (20 * n km)
  bool header = true;          // false: a csv shard after the first
  std::string dtstamp;         // ics: the file's creation instant, YYYYMMDDTHHMMSSZ
  bool localTimes = false;     // --tz: csv and json passes gain local_time
  PassConditions conditions;   // the conditions applied (json: "conditions")
  int remindMinutes = -1;      // ics: an alarm this many minutes ahead; negative: none
};
std::string sitesOutputHead(const SitesRun &run);
// One site: its chunk of the format; report: the text format's (the site's messages and
// the finder's report).
std::string siteOutputChunk(const SitesRun &run, const Site &site, const PlanPoint &point,
                            const std::string &report, bool first);
std::string sitesOutputTail(const SitesRun &run);
// With --stats (csv, json): one site's row or member from its figures.
std::string siteFiguresChunk(const SitesRun &run, const Site &site, float radiusUsed,
                             const RevisitFigures &figures, bool first);

// What the writers of a region run need besides the cells.
struct RegionRun {
  date::year_month_day start;
  date::year_month_day stop;
  PlanFormat format = PlanFormat::kCsv;
  float radius = 0.0f;  // as searched (20 * n km)
  RegionGrid grid;
  bool header = true;         // false: a csv shard after the first
  PassConditions conditions;  // the conditions applied (json: "conditions")
};
std::string regionOutputHead(const RegionRun &run);
std::string cellOutputChunk(const RegionRun &run, const GridCell &cell,
                            const RevisitFigures &figures, bool first);
std::string regionOutputTail(const RegionRun &run);

// A region run's figures as a grid of layers for the GeoTIFF and NetCDF writers (gis/):
// figures[i] is cell i's (the grid's order), grid.cells() of them. See regionFigureGrid.cpp
// for the layers, their units and the metadata.
FigureGrid regionFigureGrid(const PlanRequest &request, const RegionGrid &grid,
                            const std::vector<RevisitFigures> &figures);

// ---- Any run ---------------------------------------------------------------------------------

// A run's output in its request's format, in pieces (PlanWriter.cpp): head() before the
// first point, point(p) for each point in order, tail() after the last. A region's KML is
// written whole by tail(), coloured against every cell; heatCells() gives the cells written
// so far with the map figure's values (and whether any pass reached each), for the heat map
// (kept only for those two).
class PlanWriter {
 public:
  PlanWriter(const PlanRequest &request, const SwathModel &model, const std::string &dtstamp);
  std::string head() const;
  std::string point(const PlanPoint &point);
  std::string tail() const;
  // A sites run's piece of a point that follows the first (csv or json passes): the same
  // bytes as point() gives it, from the run's settings alone, so that the run's workers may
  // make them at once (RunControl::prepare, into PlanPoint::prepared, which point() then
  // writes as they are). Empty for every other run.
  bool piecesAhead() const;
  std::string pieceAhead(const PlanPoint &point) const;
  std::vector<HeatCell> heatCells() const;
  // GeoTIFF and NetCDF (nothing is written in pieces for them): the cells' figures so far,
  // in order, and the grid of them (regionFigureGrid) once every cell has come.
  const std::vector<RevisitFigures> &gridFigures() const { return gridFigures_; }
  FigureGrid figureGrid() const;

 private:
  std::string kmlName() const;
  const PlanRequest &request_;
  SwathModel model_;
  std::string dtstamp_;
  PlanKind kind_;
  PlanFormat format_;
  SitesRun sites_;
  RegionRun region_;
  bool started_ = false;
  std::int64_t begin_ = 0;
  std::vector<double> values_;
  std::vector<bool> reached_;  // beside values_: whether any pass reached the cell
  bool gridFormat_ = false;    // geotiff, netcdf
  std::vector<RevisitFigures> gridFigures_;
  bool featureWritten_ = false;  // geojson of sites: a pass's Feature written so far
};

// The whole output of a run held in memory (runPlan without a consumer): PlanWriter's head,
// every point and tail; a point run's text without its messages.
std::string renderPlan(const PlanRequest &request, const PlanResult &result,
                       const SwathModel &model, const std::string &dtstamp);

// ---- A matchups run, in pieces (with the area library) --------------------------------------
#if KOVA_HAVE_AREA
// What the writers of a matchups run need besides the records.
struct MatchupsRun {
  PlanFormat format = PlanFormat::kCsv;  // csv or json
  double withinMinutes = 0.0;
  std::optional<float> radius;  // the request's radius for the records without their own
  bool all = false;             // records without a pass get a row (csv) or an entry (json)
  bool header = true;           // false: a csv shard after the first
};
// The writers' settings of a request (header: the first shard's).
MatchupsRun matchupsRun(const MatchupRequest &request);
// csv: the header row "name,lat,lon,time,radius_km," then the pass columns of a sites run
// (orbit, range_km, segment, direction, crossing_utc, crossing_tai, lmst, lon_max_lat,
// sun_elevation_deg), then offset_min; json: the object's opening and "matchups": [.
std::string matchupsOutputHead(const MatchupsRun &run);
// One record: a row (csv) or an entry (json) per pass of its window, the record's fields
// first, offset_min (crossing minus record, minutes, three decimals) last; with run.all a
// record without a pass has one row with the pass fields and offset_min empty (json: "pass"
// and "offset_min" null). *first (json): whether no entry was written yet; updated.
std::string matchupsRecordChunk(const MatchupsRun &run, const Observation &observation,
                                const MatchupRecord &record, bool *first);
std::string matchupsOutputTail(const MatchupsRun &run);
// The whole output of a run held in memory (runMatchups without a consumer).
std::string renderMatchups(const MatchupRequest &request, const MatchupResult &result);
#endif

}  // namespace kova

#endif  // KOVA_FORMATS_H
