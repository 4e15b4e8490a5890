// planner.h: the modules of `overflights`, the planner's front end on the planning library
// (kova::runPlan, plan/plan.h).
//
// The program reads its arguments into a kova::PlanRequest, runs it, and writes the result
// as the finder's text report, CSV, JSON, iCalendar or KML, and optionally as an SVG map.
#ifndef KOVA_PLANNER_H
#define KOVA_PLANNER_H

#include <cstdio>
#include <string>
#include <vector>

#include "kova_search.h"
#include "plan.h"

using kova::GridCell;
using kova::MapFigure;
using kova::PassRecord;
using kova::PlanFormat;
using kova::PlanPoint;
using kova::PlanRequest;
using kova::PlanResult;
using kova::RegionGrid;
using kova::RevisitFigures;
using kova::shortestReal;
using kova::Site;
using OutputFormat = kova::PlanFormat;

// ---- Command line --------------------------------------------------------------------------

// Everything the command line sets: the request, and the files it names (which the request
// does not hold).
struct OverflightsArgs {
  kova::PlanRequest request;
  std::string dataDir;    // --data DIR as given; empty: the default lookup
  std::string mapFile;    // --map FILE as given; empty: no map
  std::string sitesFile;  // --sites FILE as given; empty: no sites run
};

enum class ArgsOutcome { kRun, kHelp, kVersion, kBadUsage };

// Reads argv into *args; on kBadUsage *error says what is wrong (one line, no newline).
ArgsOutcome parseOverflightsArgs(int argc, char **argv, OverflightsArgs *args, std::string *error);

// The --help text, on the given stream.
void printOverflightsHelp(std::FILE *stream);

// The first of `inputs` that is the same file as `output` (device and inode, links
// followed), or empty: an output that would overwrite one of the run's inputs.
std::string inputAtOutput(const std::string &output, const std::vector<std::string> &inputs);

// ---- Output --------------------------------------------------------------------------------

// The finder's report of a point (point search) or the band program's lines
// (kova::finderReport), without the search's messages.
std::string textReport(const kova::PlanRequest &request, const kova::PlanPoint &point);
// CSV (RFC 4180): a header row, then one row per pass, CRLF line ends.
std::string pointCsv(const kova::PlanRequest &request, const kova::PlanPoint &point);
// JSON: one object with the query and the array "passes".
std::string pointJson(const kova::PlanRequest &request, const kova::PlanPoint &point);
// iCalendar (RFC 5545): one event per pass. dtstamp: "YYYYMMDDTHHMMSSZ".
std::string pointIcs(const kova::PlanRequest &request, const kova::PlanPoint &point,
                     const std::string &dtstamp);

// The UID of a pass's event: orbit, search kind, point (and site name), radius searched:
// "79741-point-30.5_-80.5-780km@kova".
std::string icsEventUid(int orbit, bool band, float latitude, float longitude,
                        const std::string &siteName, float radiusKm);

// The instant for DTSTAMP: SOURCE_DATE_EPOCH when set to whole seconds, else the clock.
std::string icsTimestamp();

// The single point's --format output (text: the report, without the search's messages,
// which the caller writes first; csv, json, ics, kml: the data). dtstamp: the calendar's
// DTSTAMP.
std::string pointOutput(const kova::Search::Model &model, const kova::PlanRequest &request,
                        const kova::PlanPoint &point, const std::string &dtstamp);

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

// The SVG map of a point run; settings (maps.h) bring the land and a progress callback.
struct MapSettings;
std::string svgMap(const kova::PlanRequest &request, const kova::PlanPoint &point,
                   const SwathModel &model, const MapSettings *settings = nullptr);

#endif  // KOVA_PLANNER_H
