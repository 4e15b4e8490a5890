// sites.h: the many-point runs of overflights: a list of sites from a CSV file, or a grid
// of cells over a region, each searched as a point; their revisit figures; the split of a
// run into shards; the ordered thread pool and the progress meter; and the writers of every
// format of those runs.
#ifndef KOVA_PLANNER_SITES_H
#define KOVA_PLANNER_SITES_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kova_search.h"
#include "planner.h"

// ---- The sites file ------------------------------------------------------------------------

// Limits on a sites file: its size, and the length of one physical line (without its line
// end). Both are far beyond any real site list and keep a wrong file from filling memory.
constexpr std::size_t kMaxSitesFileBytes = 64u * 1024u * 1024u;  // 64 MiB
constexpr std::size_t kMaxSitesLineBytes = 64u * 1024u;          // 64 KiB

// One site of a sites file, as searched.
struct Site {
  std::string name;        // the name column's text, else the 1-based data-row number
  float latitude = 0.0f;   // degrees, -90 .. 90, single precision as the search holds it
  float longitude = 0.0f;  // degrees, -360 .. 360, not normalised
  float radius = 0.0f;     // km, 0 .. 800: the site's radius_km, else --radius
  int line = 0;            // the line of the file where the site's row begins
};

// Reads a regular file whole (opened without blocking, at most kMaxSitesFileBytes). False
// with *error (no file name in it) when it is not a regular file, cannot be read or is too
// large.
bool readSitesFile(const std::string &path, std::string *bytes, std::string *error);

// The sites of a sites file's bytes. haveDefaultRadius/defaultRadius: --radius, for the
// sites without a radius_km of their own. False with *error ("line L, column C (name): ...")
// on the first fault.
bool parseSitesCsv(const std::string &bytes, bool haveDefaultRadius, float defaultRadius,
                   std::vector<Site> *sites, std::string *error);

// ---- The grid of a region ------------------------------------------------------------------

// More cells than this in one grid are refused.
constexpr std::int64_t kMaxGridCells = 10000000;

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
// cell is not usable or the grid would hold more than kMaxGridCells cells.
bool makeRegionGrid(double south, double west, double north, double east, double cellDeg,
                    RegionGrid *grid, std::string *error);

// One cell: its corners (degrees) and its centre as searched (single precision).
struct GridCell {
  double south, west, north, east;
  float lat, lon;
};
GridCell gridCell(const RegionGrid &grid, std::int64_t index);

// ---- Shards --------------------------------------------------------------------------------

// --shard K/N takes at most this many shards.
constexpr int kMaxShards = 1000000;

// The part [*begin, *end) of 0 .. total that is shard k of n (1 <= k <= n): n consecutive
// parts whose sizes differ by at most one, the larger ones last.
void shardRange(std::int64_t total, int k, int n, std::int64_t *begin, std::int64_t *end);

// ---- One point's result and its revisit figures --------------------------------------------

// A pass of the search with its texts (PassRecord, planner.h), converted with the search's
// leap-second table; false when the table cannot convert them.
bool sitePassRecord(const kova::LeapSecondTable &leaps, float longitude, const kova::Pass &pass,
                    PassRecord *out);

// What the search of one point (a site or a cell centre) gave.
struct PointOutcome {
  float radiusUsed = 0.0f;         // the radius searched, 20 * n km
  bool beyondReach = false;        // the swath can never reach the point: no passes
  std::vector<PassRecord> passes;  // in orbit order
  std::string report;              // the text format only: the finder's output for the point
};

// The revisit figures of a point's passes.
struct RevisitFigures {
  int passes = 0;
  int ascending = 0;
  int descending = 0;
  int dayPasses = 0;     // local mean solar time 06:00:00 <= lmst < 18:00:00
  std::string firstUtc;  // the first and last crossings' ISO texts; empty with no pass
  std::string lastUtc;
  bool hasGaps = false;  // two passes or more
  double maxGapH = 0.0;  // hours between successive crossings
  double meanGapH = 0.0;
  double medianGapH = 0.0;
};
RevisitFigures revisitFigures(const std::vector<PassRecord> &passes);

// The gap figures (hasGaps, maxGapH, meanGapH, medianGapH) of crossing instants, TaiSeconds,
// in any order (sorted here).
void gapFigures(std::vector<double> *crossings, RevisitFigures *figures);

// Whether instants lie in the daylight hours 06:00:00 .. 17:59:59 of their UTC text, read
// without writing the text of each (UtcClock.cpp); one caller (thread) at a time.
class UtcClock {
 public:
  explicit UtcClock(const kova::LeapSecondTable &leaps);
  // 1 in daylight, 0 not, -1 when the instant cannot be converted.
  int daylight(double instant);

 private:
  struct Span {
    double leaps;     // TaiSeconds less UTC seconds since 1993-01-01 in the span
    double from, to;  // the span's UTC seconds since 1993-01-01, a day clear of its ends
  };
  static constexpr std::size_t kMaxSpans = 64;
  int byText(double instant) const;
  const kova::LeapSecondTable &leaps_;
  std::vector<Span> spans_;
  std::size_t last_ = 0;  // the span of the last instant read from a span
};

// revisitFigures' figures from the crossings alone (the texts are written only where they
// decide); false when the leap-second table cannot convert an instant.
// scratch: a buffer the caller reuses from call to call (may be null).
bool crossingFigures(const kova::LeapSecondTable &leaps, float longitude,
                     const std::vector<kova::Crossing> &crossings, RevisitFigures *figures,
                     std::vector<double> *scratch = nullptr);

// ---- Running many points -------------------------------------------------------------------

// Calls produce(i, worker) for every i of [begin, end) on `threads` threads (worker: 0 ..
// threads - 1, the thread's number) and consume(i, text) on the calling thread for each, in
// order of i. An exception of produce or consume stops the
// run and is thrown again here.
void runOrdered(std::int64_t begin, std::int64_t end, int threads,
                const std::function<std::string(std::int64_t, int)> &produce,
                const std::function<void(std::int64_t, std::string &)> &consume);

// A progress bar on a stream: drawn only when enabled, and only once the run has lasted a
// second; erased by finish().
class ProgressMeter {
 public:
  ProgressMeter(std::FILE *stream, bool enabled, std::int64_t total);
  void update(std::int64_t done);
  void finish();

 private:
  std::FILE *stream_;
  bool enabled_;
  bool drawn_ = false;
  std::int64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

// ---- Writers -------------------------------------------------------------------------------

// A field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a comma, a quote
// or a line break.
std::string csvQuoted(const std::string &value);
// A JSON string literal.
std::string jsonQuoted(const std::string &value);
// YYYY-MM-DD.
std::string isoDateText(const CalendarDate &date);
// One iCalendar content line, folded at 75 octets, with CRLF line ends.
std::string icsContentLine(const std::string &line);
// An iCalendar TEXT value, escaped.
std::string icsEscaped(const std::string &value);

// The single-point CSV columns of one pass, comma-separated, without a line end.
std::string passCsvFields(const PassRecord &pass);
// The JSON object of one pass (members as the single-point JSON's).
std::string passJsonObject(const PassRecord &pass);
// The figures as CSV fields (comma-separated, the --stats columns' order), or as JSON
// members ("\"passes\": 3, ..."), without braces.
std::string figuresCsvFields(const RevisitFigures &figures);
std::string figuresJsonMembers(const RevisitFigures &figures);

// What the writers of a sites run need besides the sites.
struct SitesRun {
  CalendarDate start{0, 0, 0};
  CalendarDate stop{0, 0, 0};
  OutputFormat format = OutputFormat::kText;
  bool stats = false;
  bool haveDefaultRadius = false;
  float defaultRadius = 0.0f;             // --radius as searched (20 * n km)
  bool header = true;                     // false: a csv shard after the first
  std::string dtstamp;                    // ics: the file's creation instant, YYYYMMDDTHHMMSSZ
  const date::time_zone *zone = nullptr;  // --tz: csv and json passes gain local_time
};
std::string sitesOutputHead(const SitesRun &run);
std::string siteOutputChunk(const SitesRun &run, const Site &site, const PointOutcome &outcome,
                            bool first);
std::string sitesOutputTail(const SitesRun &run);
// With --stats (csv, json): one site's row or member from its figures.
std::string siteFiguresChunk(const SitesRun &run, const Site &site, float radiusUsed,
                             const RevisitFigures &figures, bool first);

// What the writers of a region run need besides the cells.
struct RegionRun {
  CalendarDate start{0, 0, 0};
  CalendarDate stop{0, 0, 0};
  OutputFormat format = OutputFormat::kCsv;
  float radius = 0.0f;  // as searched (20 * n km)
  RegionGrid grid;
  bool header = true;  // false: a csv shard after the first
};
std::string regionOutputHead(const RegionRun &run);
std::string cellOutputChunk(const RegionRun &run, const GridCell &cell,
                            const RevisitFigures &figures, bool first);
std::string regionOutputTail(const RegionRun &run);

// ---- The run -------------------------------------------------------------------------------

struct MapLand;

// A sites run (sites given) or a region run (options.region) on the search, written to out
// with its messages on err; a region run with land (not null) also writes its heat map to
// mapPath. Returns 0, or 1 after a message on err.
int runManyPoints(const PlannerOptions &options, const std::vector<Site> &sites,
                  const std::shared_ptr<const kova::Search> &search, const std::string &mapPath,
                  const MapLand *land, std::FILE *out, std::FILE *err);

#endif  // KOVA_PLANNER_SITES_H
