// planner.h: the modules of `overflights`, the planner's front end to the overflight search.
//
// The program asks the search library (kova::Search, search/kova_search.h) for the passes of
// one query and writes them as the finder's text report, CSV, JSON or iCalendar, and
// optionally as an SVG map.
#ifndef KOVA_PLANNER_H
#define KOVA_PLANNER_H

#include <cstdio>
#include <string>
#include <vector>

#include "kova_search.h"

namespace date {
class time_zone;  // a zone of the system's time-zone database (date/tz.h)
}

// ---- Command line --------------------------------------------------------------------------

// A calendar date, month 1..12, day 1..the month's length.
struct CalendarDate {
  int year;
  int month;
  int day;
};

enum class OutputFormat { kText, kCsv, kJson, kIcs, kKml, kGeojson };

// Everything the command line sets. Latitude, longitude and radius are held in single
// precision, as the finder holds them, so that both run the same search.
struct PlannerOptions {
  CalendarDate start{0, 0, 0};
  CalendarDate stop{0, 0, 0};
  float latitude = 0.0f;   // degrees, -90 .. 90
  float longitude = 0.0f;  // degrees, -360 .. 360, not normalised
  float radius = 0.0f;     // km, 0 .. 800
  bool band = false;       // the band search instead of the point search
  std::string dataDir;     // --data DIR as given; empty: the default lookup
  OutputFormat format = OutputFormat::kText;
  std::string mapFile;               // --map FILE as given; empty: no map
  std::string mapFigure = "passes";  // --map-figure: passes, day_passes, max_gap_h, mean_gap_h
  std::string timeZone;      // --tz ZONE as given (an IANA name); empty: no local civil time
  bool formatGiven = false;  // --format was given
  bool radiusGiven = false;  // --radius was given (optional with --sites)
  // Many points (sites.h): a sites file or a region's grid, each searched as a point.
  std::string sitesFile;  // --sites FILE as given; empty: no sites run
  bool stats = false;     // --stats: the revisit figures instead of the passes
  bool region = false;    // --region S,W,N,E given, with --cell
  double regionBounds[4] = {0.0, 0.0, 0.0, 0.0};  // south, west, north, east, degrees
  double cellDeg = 0.0;                           // --cell, degrees
  int threads = 0;                                // --threads; 0: all cores
  int shardIndex = 1;                             // --shard K/N: part K (1-based) of N
  int shardCount = 1;
};

enum class ArgsOutcome { kRun, kHelp, kVersion, kBadUsage };

// Reads argv into *options; on kBadUsage *error says what is wrong (one line, no newline).
ArgsOutcome parseOverflightsArgs(int argc, char **argv, PlannerOptions *options,
                                 std::string *error);

// Strict YYYY-MM-DD (Gregorian, the day within its month); false on anything else.
bool parseIsoDate(const char *text, CalendarDate *date);

// Strict decimal number ([sign] digits [. digits] [e [sign] digits], or with the digits
// after the point only); false on anything else, a trailing character included.
bool parseStrictReal(const char *text, double *value);

// The --help text, on the given stream.
void printOverflightsHelp(std::FILE *stream);

// The first of `inputs` that is the same file as `output` (device and inode, links
// followed), or empty: an output that would overwrite one of the run's inputs.
std::string inputAtOutput(const std::string &output, const std::vector<std::string> &inputs);

// ---- The search ----------------------------------------------------------------------------

// One pass: the search's value, and the texts the machine formats print, rounded to the
// second.
struct PassRecord {
  kova::Pass pass;          // orbit, range, segment, direction, L, T, crossing, report texts
  bool ascending;           // pass.segment is ascending (descending also means "both")
  std::string direction;    // kova::directionName(pass.direction): empty within 20 km
  std::string crossingUtc;  // YYYY-MM-DDThh:mm:ssZ, the crossing rounded to the second
  std::string lmst;         // hh:mm:ss, local mean solar time, rounded to the second
  std::string localTime;    // with --tz: the crossing in the zone's civil time with its
                            // offset (localTimeText); empty without --tz
};

// What one run of the search found.
struct SearchResult {
  kova::Query query;        // the query asked
  kova::Result search;      // the search's answer: messages, status, passes
  int orbitStatus = 0;      // findOrbNums: 0, or 1/2 when dates were clamped to orbit 158
  float radiusUsed = 0.0f;  // the radius searched, 20 * n km
  int firstOrbit = 0;       // the orbit range searched, after the search's clamps
  int lastOrbit = 0;
  std::vector<PassRecord> passes;  // one per pass, ascending orbit order
  bool localTimes = false;         // --tz given: csv and json carry local_time
};

// The query of the options.
kova::Query plannerQuery(const PlannerOptions &options);

// Runs the query of the options on the search and fills *result. Returns 0, or 1 when the
// search ended with an error (its message is the last of result->search.messages) or a
// crossing does not convert (*error says which). Prints nothing.
int runOverflightSearch(const kova::Search &search, const PlannerOptions &options,
                        SearchResult *result, std::string *error);

// TaiSeconds to "YYYY-MM-DDThh:mm:ssZ", rounded to the nearest second, through the table.
// Returns the table's status (TIME_OK or TIME_PREDICTED_LEAPS on success).
int isoUtcFromTai(const kova::LeapSecondTable &table, double tai, std::string *text);

// The warnings for a range that reaches past the prediction table's last orbit or the
// mission's last orbit, each naming that orbit and its UTC date (one line each, ending in a
// line break); empty when the range lies within both.
std::vector<std::string> rangeCoverageWarnings(const kova::Search &search,
                                               const PlannerOptions &options,
                                               const SearchResult &result);

// ---- Local civil time ----------------------------------------------------------------------

// The zone of an IANA name in the system's time-zone database; null (and *error naming it)
// when there is none.
const date::time_zone *findTimeZone(const std::string &name, std::string *error);

// "YYYY-MM-DDThh:mm:ssZ" as the zone's civil time with its offset at that instant,
// "YYYY-MM-DDThh:mm:ss-05:00"; empty when the text is not of that form.
std::string localTimeText(const date::time_zone &zone, const std::string &utc);

// ---- Output --------------------------------------------------------------------------------

// Shortest decimal text that reads back as exactly the same double, or float.
std::string shortestReal(double value);
std::string shortestReal(float value);

// The finder's report (point search) or the band program's lines (kova::finderReport).
void writeTextReport(const SearchResult &result, std::FILE *out);
// CSV (RFC 4180): a header row, then one row per pass, CRLF line ends.
void writeCsv(const SearchResult &result, std::FILE *out);
// JSON: one object with the query and the array "passes".
void writeJson(const PlannerOptions &options, const SearchResult &result, std::FILE *out);
// iCalendar (RFC 5545): one event per pass. dtstamp: "YYYYMMDDTHHMMSSZ".
void writeIcs(const PlannerOptions &options, const SearchResult &result, const std::string &dtstamp,
              std::FILE *out);

// The UID of a pass's event: orbit, search kind, point (and site name), radius searched:
// "79741-point-30.5_-80.5-780km@kova".
std::string icsEventUid(int orbit, bool band, float latitude, float longitude,
                        const std::string &siteName, float radiusKm);

// The instant for DTSTAMP: SOURCE_DATE_EPOCH when set to whole seconds, else the clock.
std::string icsTimestamp();

// The run's --format output on out (text: the report, without the search's messages, which
// the caller writes first; csv, json, ics, kml: the data). dtstamp: the calendar's DTSTAMP.
void writeOverflights(const kova::Search &search, const PlannerOptions &options,
                      const SearchResult &result, const std::string &dtstamp, std::FILE *out);

// ---- The map -------------------------------------------------------------------------------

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

// The SVG map of a run; settings (maps.h) bring the land and a progress callback.
struct MapSettings;
std::string svgMap(const PlannerOptions &options, const SearchResult &result,
                   const SwathModel &model, const MapSettings *settings = nullptr);

#endif  // KOVA_PLANNER_H
