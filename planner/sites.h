// sites.h: the many-point runs of overflights: a list of sites from a CSV file, or a grid
// of cells over a region, each searched as a point by kova::runPlan; the progress meter;
// and the writers of every format of those runs.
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
#include "mission.h"
#include "planner.h"

// ---- The sites file ------------------------------------------------------------------------

// Reads a regular file whole (opened without blocking, at most mission::kMaxSitesFileBytes).
// False with *error (no file name in it) when it is not a regular file, cannot be read or is
// too large.
bool readSitesFile(const std::string &path, std::string *bytes, std::string *error);

// ---- Running many points -------------------------------------------------------------------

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
  date::year_month_day start;
  date::year_month_day stop;
  OutputFormat format = OutputFormat::kText;
  bool stats = false;
  bool haveDefaultRadius = false;
  float defaultRadius = 0.0f;  // --radius as searched (20 * n km)
  bool header = true;          // false: a csv shard after the first
  std::string dtstamp;         // ics: the file's creation instant, YYYYMMDDTHHMMSSZ
  bool localTimes = false;     // --tz: csv and json passes gain local_time
};
std::string sitesOutputHead(const SitesRun &run);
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
struct HeatCell;

// A run's output in its request's format, in pieces (PlanWriter.cpp): head, each point in
// order, tail.
class PlanWriter {
 public:
  PlanWriter(const kova::PlanRequest &request, const SwathModel &model, const std::string &dtstamp);
  std::string head() const;
  std::string point(const kova::PlanPoint &point);
  std::string tail() const;
  // A region's cells written so far, with the map figure's values (the heat map's).
  std::vector<HeatCell> heatCells() const;

 private:
  std::string kmlName() const;
  const kova::PlanRequest &request_;
  SwathModel model_;
  std::string dtstamp_;
  kova::PlanKind kind_;
  OutputFormat format_;
  SitesRun sites_;
  RegionRun region_;
  bool started_ = false;
  std::int64_t begin_ = 0;
  std::vector<double> values_;
};

// A sites run or a region run of the request on the search, written to out with its
// messages on err; a region run with mapPath also writes its heat map there (with land, when
// not null). Returns 0, or 1 after a message on err.
int runManyPoints(const kova::PlanRequest &request, const kova::Search &search,
                  const std::string &mapPath, const MapLand *land, std::FILE *out, std::FILE *err);

#endif  // KOVA_PLANNER_SITES_H
