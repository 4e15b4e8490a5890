// runManyPoints: a sites run or a region run, from the points to the output.
//
// Given:    options  the run: dates, --radius, --region/--cell, --stats, --format, --map,
//                    --map-figure, --threads, --shard
//           sites    the sites of --sites (empty for a region run)
//           search   the search, opened once for the whole run
//           mapPath  --map as a path (empty: none; a region run's heat map)
//           land     the land outlines for the heat map (may be null)
//           out      where the output goes (standard output)
//           err      where the messages go (standard error)
// Returned: (function) 0 when every point was searched and written; 1 after a message on err
//                    when a search ends with an error other than a point beyond the swath's
//                    reach, or the map cannot be written
// Notes:    The points of the shard (shardRange) are searched on the threads of --threads
//           (default: every core this process may use), each thread with a PointSearcher of
//           its own on the one Search, and written in their order (runOrdered), so that the
//           output is the same for every number of threads and the shards' outputs
//           concatenate to the whole run's. The head of the output is written only once the
//           first point has been searched, so that a run failing at once leaves the output
//           empty. Where only the figures are written (--region, --stats), the search gives
//           the crossings alone (findCrossings, crossingFigures); otherwise every pass with
//           its texts (find, sitePassRecord).
//           A point the swath never reaches (the search's Failure::kBeyondReach) has
//           no passes: its figures are zero and empty, its text report says 0 overflights,
//           and one line on err, at the end, counts such points. The search's other messages
//           (the mission-start notices, the parameter file's warnings) are written on err,
//           each different text once, when the first point that gave it is written; with
//           --format text each site's report carries them instead, where the finder prints
//           them.
//           kml: a sites run writes a Folder per site (kmlSiteFolder); a region run colours
//           each cell by --map-figure between the smallest and largest value of the run
//           (kmlRegionDocument), so its document is written once every cell is searched. With
//           --map a region run also writes the heat map of --map-figure (svgHeatMap) to the
//           file, after the output.
//           A progress bar is drawn on err when err is a terminal and the run lasts more
//           than a second (ProgressMeter).
// Calls:    shardRange, gridCell, runOrdered, ProgressMeter, kova::PointSearcher,
//           sitePassRecord, crossingFigures, revisitFigures, the writers of sites.h,
//           siteFiguresChunk, kova::finderReport, mapPassFrom, kmlSiteFolder,
//           heatFigureValue, regionHeatCells, kmlRegionDocument, svgHeatMap,
//           writeFileAtomically.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "atomic_file.h"
#include "maps.h"
#include "region_maps.h"
#include "sites.h"

namespace {

int availableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return CPU_COUNT(&set);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

bool isBeyondReach(const kova::Result &result) {
  return result.failure == kova::Failure::kBeyondReach;
}

// The messages first seen at each point, for the machine formats.
class MessageLog {
 public:
  void note(std::int64_t item, const std::vector<kova::Message> &messages) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const kova::Message &m : messages) {
      auto found = first_.find(m.text);
      if (found == first_.end()) {
        first_.emplace(m.text, item);
      } else if (item < found->second) {
        found->second = item;
      }
    }
  }
  // Every message first seen at or before item and not yet returned, in one text.
  std::string takeUpTo(std::int64_t item) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    for (const auto &[message, firstItem] : first_) {
      if (firstItem <= item && written_.insert(message).second) text += message;
    }
    return text;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::int64_t> first_;
  std::set<std::string> written_;
};

// A search that ended with an error: its messages, for the caller to print.
struct SearchFailure : std::runtime_error {
  explicit SearchFailure(const std::string &text) : std::runtime_error(text) {}
};

}  // namespace

int runManyPoints(const PlannerOptions &options, const std::vector<Site> &sites,
                  const std::shared_ptr<const kova::Search> &search, const std::string &mapPath,
                  const MapLand *land, std::FILE *out, std::FILE *err) {
  const bool region = options.region;
  RegionGrid grid;
  std::string gridError;
  if (region) {
    const double *b = options.regionBounds;
    if (!makeRegionGrid(b[0], b[1], b[2], b[3], options.cellDeg, &grid, &gridError)) {
      std::fprintf(err, "overflights: %s\n", gridError.c_str());
      return 1;
    }
  }
  const std::int64_t total = region ? grid.cells() : static_cast<std::int64_t>(sites.size());
  std::int64_t begin = 0;
  std::int64_t end = 0;
  shardRange(total, options.shardIndex, options.shardCount, &begin, &end);
  // No more threads than points (each thread holds a searcher and its buffers).
  const int asked = options.threads > 0 ? options.threads : availableCores();
  const int threads =
      static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(asked, end - begin)));

  const float defaultRadius = kova::searchedRadius(options.radius);
  SitesRun sitesRun;
  sitesRun.start = options.start;
  sitesRun.stop = options.stop;
  sitesRun.format = options.format;
  sitesRun.stats = options.stats;
  sitesRun.haveDefaultRadius = options.radiusGiven;
  sitesRun.defaultRadius = defaultRadius;
  sitesRun.header = options.shardIndex == 1;
  if (options.format == OutputFormat::kIcs) sitesRun.dtstamp = icsTimestamp();
  if (!options.timeZone.empty()) {
    std::string zoneError;
    sitesRun.zone = findTimeZone(options.timeZone, &zoneError);
    if (sitesRun.zone == nullptr) {
      std::fprintf(err, "overflights: %s\n", zoneError.c_str());
      return 2;
    }
  }
  RegionRun regionRun;
  regionRun.start = options.start;
  regionRun.stop = options.stop;
  regionRun.format = options.format;
  regionRun.radius = defaultRadius;
  regionRun.grid = grid;
  regionRun.header = options.shardIndex == 1;

  kova::Query base;
  base.kind = kova::SearchKind::kPoint;
  base.start = {options.start.year, options.start.month, options.start.day};
  base.stop = {options.stop.year, options.stop.month, options.stop.day};
  const bool text = options.format == OutputFormat::kText;
  const bool kml = options.format == OutputFormat::kKml;
  const bool figuresOnly = region || options.stats;
  const bool heat = region && (kml || !mapPath.empty());
  const kova::LeapSecondTable &leaps = search->leapSeconds();
  // Each worker's searcher and buffers, reused from point to point.
  struct Worker {
    explicit Worker(const std::shared_ptr<const kova::Search> &s) : searcher(s) {}
    kova::PointSearcher searcher;
    std::vector<kova::Crossing> crossings;
    std::vector<double> instants;
  };
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) workers.push_back(std::make_unique<Worker>(search));
  std::vector<double> heatValues(heat ? static_cast<std::size_t>(end - begin) : 0);
  std::atomic<std::int64_t> beyond{0};
  MessageLog log;

  const auto produce = [&](std::int64_t i, int worker) -> std::string {
    Worker &own = *workers[static_cast<std::size_t>(worker)];
    kova::PointSearcher &searcher = own.searcher;
    kova::Query query = base;
    GridCell cell{};
    if (region) {
      cell = gridCell(grid, i);
      query.latitude = cell.lat;
      query.longitude = cell.lon;
      query.radius = options.radius;
    } else {
      const Site &site = sites[static_cast<std::size_t>(i)];
      query.latitude = site.latitude;
      query.longitude = site.longitude;
      query.radius = site.radius;
    }
    std::vector<kova::Crossing> &crossings = own.crossings;
    kova::Result result =
        figuresOnly ? searcher.findCrossings(query, &crossings) : searcher.find(query);
    PointOutcome outcome;
    outcome.radiusUsed = result.radiusUsed;
    if (isBeyondReach(result)) {
      outcome.beyondReach = true;
      ++beyond;
      result.ok = true;
      result.messages.pop_back();
      result.passes.clear();
      crossings.clear();
    } else if (!result.ok) {
      std::string messages;
      for (const kova::Message &m : result.messages) messages += m.text;
      throw SearchFailure(messages);
    }
    if (!text) log.note(i, result.messages);

    if (figuresOnly) {
      RevisitFigures figures;
      if (!crossingFigures(leaps, query.longitude, crossings, &figures, &own.instants)) {
        throw std::runtime_error("overflights: cannot convert a crossing to UTC\n");
      }
      if (!region) {
        const Site &site = sites[static_cast<std::size_t>(i)];
        return siteFiguresChunk(sitesRun, site, outcome.radiusUsed, figures, i == begin);
      }
      if (heat) {
        heatValues[static_cast<std::size_t>(i - begin)] =
            heatFigureValue(figures, options.mapFigure);
      }
      return kml ? std::string() : cellOutputChunk(regionRun, cell, figures, i == begin);
    }

    const Site &site = sites[static_cast<std::size_t>(i)];
    outcome.passes.reserve(result.passes.size());
    for (const kova::Pass &pass : result.passes) {
      PassRecord record;
      if (!sitePassRecord(leaps, query.longitude, pass, &record)) {
        throw std::runtime_error("overflights: cannot convert the crossing of orbit " +
                                 std::to_string(pass.orbit) + " to UTC\n");
      }
      outcome.passes.push_back(std::move(record));
    }
    if (kml) {
      KmlSite folder;
      folder.name = site.name;
      folder.lat = site.latitude;
      folder.lon = site.longitude;
      folder.radiusKm = outcome.radiusUsed;
      for (const PassRecord &p : outcome.passes) folder.passes.push_back(mapPassFrom(p));
      return kmlSiteFolder(folder, search->model());
    }
    if (text) {
      for (const kova::Message &m : result.messages) outcome.report += m.text;
      outcome.report += kova::finderReport(query, result);
    }
    return siteOutputChunk(sitesRun, site, outcome, i == begin);
  };

  const std::string dates = isoDateText(options.start) + " to " + isoDateText(options.stop);
  const std::string kmlName =
      region ? "KOVA " + heatFigureLabel(options.mapFigure) + " per cell, " + dates
             : "KOVA passes over sites, " + dates;
  const auto head = [&]() {
    const std::string h = kml      ? (region ? std::string() : kmlDocumentStart(kmlName))
                          : region ? regionOutputHead(regionRun)
                                   : sitesOutputHead(sitesRun);
    std::fwrite(h.data(), 1, h.size(), out);
  };
  ProgressMeter progress(err, isatty(fileno(err)) == 1, end - begin);
  const auto consume = [&](std::int64_t i, std::string &chunk) {
    if (i == begin) head();
    const std::string messages = log.takeUpTo(i);
    if (!messages.empty()) {
      progress.finish();
      std::fputs(messages.c_str(), err);
    }
    std::fwrite(chunk.data(), 1, chunk.size(), out);
    progress.update(i + 1 - begin);
  };
  try {
    runOrdered(begin, end, threads, produce, consume);
  } catch (const SearchFailure &failure) {
    progress.finish();
    std::fflush(out);
    std::fputs(failure.what(), err);
    if (leaps.status() != TIME_OK) {
      std::fprintf(err, "overflights: no usable leap-second table\n");
    }
    return 1;
  } catch (const std::exception &e) {
    progress.finish();
    std::fflush(out);
    std::fputs(e.what(), err);
    return 1;
  }
  progress.finish();
  if (begin == end) head();

  std::vector<HeatCell> cells;
  if (heat) cells = regionHeatCells(grid, begin, heatValues);
  if (kml) {
    const std::string doc = region
                                ? kmlRegionDocument(kmlName, cells, grid.cellDeg, options.mapFigure)
                                : kmlDocumentEnd();
    std::fwrite(doc.data(), 1, doc.size(), out);
  } else {
    const std::string tail = region ? regionOutputTail(regionRun) : sitesOutputTail(sitesRun);
    std::fwrite(tail.data(), 1, tail.size(), out);
  }
  if (beyond > 0) {
    std::fprintf(err,
                 "overflights: %lld of the %lld %s lie north or south of the swath's reach "
                 "and have no passes\n",
                 static_cast<long long>(beyond.load()), static_cast<long long>(end - begin),
                 region ? "cells" : "sites");
  }
  if (region && !mapPath.empty()) {
    HeatMapInput in;
    in.south = grid.south;
    in.west = grid.west;
    in.north = grid.north;
    in.east = grid.east;
    in.cellDeg = grid.cellDeg;
    in.cells = std::move(cells);
    in.figure = options.mapFigure;
    in.title = "KOVA coverage " + isoDateText(options.start) + " to " + isoDateText(options.stop) +
               ", radius " + std::to_string(static_cast<int>(defaultRadius)) + " km";
    in.land = land;
    std::string writeError;
    if (!writeFileAtomically(mapPath, svgHeatMap(in), &writeError)) {
      std::fflush(out);
      std::fprintf(err, "overflights: cannot write the map '%s': %s\n", mapPath.c_str(),
                   writeError.c_str());
      return 1;
    }
  }
  return 0;
}
