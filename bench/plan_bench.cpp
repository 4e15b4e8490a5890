// The planning library's engine against the path it replaced, in process, on one thread, on
// the full-mission data (1997-12-07 .. 2015-12-31, radius 800):
//   Plan/sites200/runPlan    kova::runPlan of 200 sites (those of ManyPoints/sites200),
//                            rendered as CSV by the formats' PlanWriter as the points come
//   Plan/sites200/direct     the same sites the way the command line's many-point run did it
//                            before the planning library: one PointSearcher, each site's
//                            find(), its records (passRecord) and its CSV rows written at once
//   Plan/grid1/runPlan       kova::runPlan of the 1-degree grid (64800 cells), CSV
//   Plan/grid1/direct        the grid as before: findCrossings, crossingFigures, the cell's row
// The ratios runPlan / direct (goal: no slower, within the noise) close the run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats.h"
#include "plan.h"

namespace {

const kova::Search &fullMission() {
  static const std::shared_ptr<const kova::Search> search = kova::Search::open(
      {KOVA_BENCH_DATA_DIR, std::string(KOVA_BENCH_LEAPSEC_DIR) + "/leapsec.dat"});
  return *search;
}

kova::PlanRequest wholeMission() {
  kova::PlanRequest r;
  r.start = date::year(1997) / 12 / 7;
  r.stop = date::year(2015) / 12 / 31;
  r.radius = 800.0f;
  r.format = kova::PlanFormat::kCsv;
  r.threads = 1;
  return r;
}

// The 200 sites of ManyPoints/sites200: a fixed pseudo-random spread over the globe.
std::vector<kova::Site> benchSites() {
  std::vector<kova::Site> sites;
  std::uint64_t state = 0x5349544553ULL;  // the same seed
  const auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
  };
  for (int i = 0; i < 200; ++i) {
    kova::Site site;
    site.name = "site" + std::to_string(i + 1);
    site.latitude = static_cast<float>(next() * 120.0 - 60.0);
    site.longitude = static_cast<float>(next() * 360.0 - 180.0);
    site.radius = 800.0f;
    site.line = i + 2;
    sites.push_back(site);
  }
  return sites;
}

kova::PlanRequest request(bool grid) {
  kova::PlanRequest r = wholeMission();
  if (grid) {
    r.region = kova::RegionBounds{-90, -180, 90, 180};
    r.cellDeg = 1.0;
  } else {
    r.sites = benchSites();
  }
  return r;
}

void viaRunPlan(benchmark::State &state, bool grid) {
  kova_bench::timeRenderedRunPlan(state, fullMission(), request(grid));
}

// The many-point run as the command line made it before the planning library (one thread):
// the same searcher, records, figures and rows, without the engine between.
void direct(benchmark::State &state, bool grid) {
  const kova::PlanRequest r = request(grid);
  const kova::Search &search = fullMission();
  kova::RegionGrid cells;
  std::string ignored;
  if (grid) kova::makeRegionGrid(*r.region, *r.cellDeg, &cells, &ignored);
  const std::int64_t total = grid ? cells.cells() : static_cast<std::int64_t>(r.sites->size());
  kova::SitesRun sitesRun;
  sitesRun.start = *r.start;
  sitesRun.stop = *r.stop;
  sitesRun.format = kova::PlanFormat::kCsv;
  kova::RegionRun regionRun;
  regionRun.start = *r.start;
  regionRun.stop = *r.stop;
  regionRun.radius = 800.0f;
  regionRun.grid = cells;
  std::size_t bytes = 0;
  for (auto _ : state) {
    kova::PointSearcher searcher(search.shared_from_this());
    std::vector<kova::Crossing> crossings;
    std::vector<double> instants;
    kova::Query base;
    base.start = kova::searchDate(*r.start);
    base.stop = kova::searchDate(*r.stop);
    std::string out = grid ? kova::regionOutputHead(regionRun) : kova::sitesOutputHead(sitesRun);
    for (std::int64_t i = 0; i < total; ++i) {
      kova::Query q = base;
      kova::PlanPoint point;
      if (grid) {
        point.cell = kova::gridCell(cells, i);
        q.latitude = point.cell.lat;
        q.longitude = point.cell.lon;
        q.radius = 800.0f;
        const kova::Result found = searcher.findCrossings(q, &crossings);
        if (!found.ok) crossings.clear();
        kova::crossingFigures(search.leapSeconds(), q.longitude, crossings, &point.figures,
                              &instants);
        out += kova::cellOutputChunk(regionRun, point.cell, point.figures, i == 0);
        continue;
      }
      const kova::Site &site = (*r.sites)[static_cast<std::size_t>(i)];
      q.latitude = site.latitude;
      q.longitude = site.longitude;
      q.radius = site.radius;
      const kova::Result found = searcher.find(q);
      point.radiusUsed = found.radiusUsed;
      for (const kova::Pass &pass : found.passes) {
        kova::PassRecord record;
        kova::passRecord(search.leapSeconds(), q.longitude, pass, &record);
        point.passes.push_back(std::move(record));
      }
      out += kova::siteOutputChunk(sitesRun, site, point, "", i == 0);
    }
    out += grid ? kova::regionOutputTail(regionRun) : kova::sitesOutputTail(sitesRun);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(bytes) + " bytes");
}

}  // namespace

BENCHMARK_CAPTURE(viaRunPlan, sites, false)
    ->Name("Plan/sites200/runPlan")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(direct, sites, false)
    ->Name("Plan/sites200/direct")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(viaRunPlan, grid, true)
    ->Name("Plan/grid1/runPlan")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(direct, grid, true)
    ->Name("Plan/grid1/direct")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
