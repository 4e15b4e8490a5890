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

// ---- The run -------------------------------------------------------------------------------

// A sites run or a region run of the request on the search, written to out with its
// messages on err; a region run with mapPath also writes its heat map there (with land, when
// not null). Returns 0, or 1 after a message on err.
int runManyPoints(const kova::PlanRequest &request, const kova::Search &search,
                  const std::string &mapPath, const MapLand *land, std::FILE *out, std::FILE *err);

#endif  // KOVA_PLANNER_SITES_H
