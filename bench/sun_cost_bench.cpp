// The cost of the sun's elevation in a region's run, in process, on one thread, on the
// shipped data: the 1-degree grid of the globe (64800 cells), radius 300 km, over November
// 2011:
//   Sun/grid1month/runPlan       kova::runPlan of the region, rendered as CSV by PlanWriter:
//                                the search, the window, the figures and the sun of every
//                                crossing of the window (sunlit_passes), decided from the
//                                run's SunEphemeris
//   Sun/grid1month/withoutSun    the same cells the way the engine does them, but for the
//                                sun: findCrossings, the window, crossingFigures and
//                                windowFigures, the csv rows
//   Sun/grid1month/fullSun       the full elevation (sunElevationDeg, rounded as written) of
//                                every one of those crossings, found once before the timing:
//                                what the sun cost when each crossing had its own
//   Sun/grid1month/ephemerisSun  the same written elevations as the pass lists make them
//                                (sunElevationWritten), from one SunEphemeris of the month
//                                made inside the timing (its nodes counted): the same values
//                                as fullSun, checked once before the timing
// The ratio runPlan / withoutSun is the run with its sun against the run without it (goal:
// at most 1.1, the sun a tenth of the run at most); ephemerisSun / fullSun is what the
// ephemeris saves on every written elevation (goal: at most a tenth).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "formats.h"
#include "kova_conditions.h"
#include "plan.h"

namespace {

const kova::Search &shippedData() {
  static const std::shared_ptr<const kova::Search> search = kova::Search::open(
      {KOVA_BENCH_LEAPSEC_DIR, std::string(KOVA_BENCH_LEAPSEC_DIR) + "/leapsec.dat"});
  return *search;
}

kova::PlanRequest regionMonth() {
  kova::PlanRequest r;
  r.start = date::year(2011) / 11 / 1;
  r.stop = date::year(2011) / 11 / 30;
  r.radius = 300.0f;
  r.region = kova::RegionBounds{-90, -180, 90, 180};
  r.cellDeg = 1.0;
  r.format = kova::PlanFormat::kCsv;
  r.threads = 1;
  return r;
}

void runPlanOfRegion(benchmark::State &state) {
  kova_bench::timeRenderedRunPlan(state, shippedData(), regionMonth());
}

void withoutSun(benchmark::State &state) {
  const kova::PlanRequest r = regionMonth();
  const kova::Search &search = shippedData();
  kova::RegionGrid cells;
  std::string ignored;
  kova::makeRegionGrid(*r.region, *r.cellDeg, &cells, &ignored);
  kova::TaiWindow window;
  kova::windowFromDates(search.leapSeconds(), *r.start, *r.stop, &window);
  kova::RegionRun regionRun;
  regionRun.start = *r.start;
  regionRun.stop = *r.stop;
  regionRun.radius = *r.radius;
  regionRun.grid = cells;
  std::size_t bytes = 0;
  for (auto _ : state) {
    kova::PointSearcher searcher(search.shared_from_this());
    std::vector<kova::Crossing> crossings;
    std::vector<double> instants;
    std::vector<double> kept;
    std::string out = kova::regionOutputHead(regionRun);
    for (std::int64_t i = 0; i < cells.cells(); ++i) {
      kova::Query q;
      q.start = kova::searchDate(*r.start);
      q.stop = kova::searchDate(*r.stop);
      const kova::GridCell cell = kova::gridCell(cells, i);
      q.latitude = cell.lat;
      q.longitude = cell.lon;
      q.radius = *r.radius;
      if (!searcher.findCrossings(q, &crossings).ok) crossings.clear();
      std::size_t n = 0;
      kept.clear();
      for (const kova::Crossing &c : crossings) {
        if (!kova::crossingInWindow(window, c.crossingTai)) continue;
        crossings[n++] = c;
        kept.push_back(c.crossingTai);
      }
      crossings.resize(n);
      kova::RevisitFigures figures;
      kova::crossingFigures(search.leapSeconds(), q.longitude, crossings, &figures, &instants);
      kova::windowFigures(search.leapSeconds(), window, kept, &figures);
      out += kova::cellOutputChunk(regionRun, cell, figures, i == 0);
    }
    out += kova::regionOutputTail(regionRun);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(bytes) + " bytes");
}

// One crossing of the window at a cell's centre.
struct CellCrossing {
  float lat, lon;
  double tai;
};

std::vector<CellCrossing> regionCrossings() {
  const kova::PlanRequest r = regionMonth();
  const kova::Search &search = shippedData();
  kova::RegionGrid cells;
  std::string ignored;
  kova::makeRegionGrid(*r.region, *r.cellDeg, &cells, &ignored);
  kova::TaiWindow window;
  kova::windowFromDates(search.leapSeconds(), *r.start, *r.stop, &window);
  kova::PointSearcher searcher(search.shared_from_this());
  std::vector<kova::Crossing> crossings;
  std::vector<CellCrossing> all;
  for (std::int64_t i = 0; i < cells.cells(); ++i) {
    const kova::GridCell cell = kova::gridCell(cells, i);
    kova::Query q;
    q.start = kova::searchDate(*r.start);
    q.stop = kova::searchDate(*r.stop);
    q.latitude = cell.lat;
    q.longitude = cell.lon;
    q.radius = *r.radius;
    if (!searcher.findCrossings(q, &crossings).ok) continue;
    for (const kova::Crossing &c : crossings) {
      if (kova::crossingInWindow(window, c.crossingTai)) {
        all.push_back({cell.lat, cell.lon, c.crossingTai});
      }
    }
  }
  return all;
}

void fullSun(benchmark::State &state) {
  const std::vector<CellCrossing> crossings = regionCrossings();
  const kova::LeapSecondTable &leaps = shippedData().leapSeconds();
  double sum = 0.0;
  for (auto _ : state) {
    for (const CellCrossing &c : crossings) {
      const std::string text =
          kova::sunElevationText(kova::sunElevationDeg(c.lat, c.lon, c.tai, leaps));
      sum += text.empty() ? 0.0 : std::stod(text);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::to_string(crossings.size()) + " crossings");
}

void ephemerisSun(benchmark::State &state) {
  const std::vector<CellCrossing> crossings = regionCrossings();
  const kova::PlanRequest r = regionMonth();
  const kova::LeapSecondTable &leaps = shippedData().leapSeconds();
  kova::TaiWindow window;
  kova::windowFromDates(leaps, *r.start, *r.stop, &window);
  const auto written = [&](const kova::SunEphemeris &sun, const CellCrossing &c) {
    kova::SunSite site;
    const bool sited = kova::sunSite(c.lat, c.lon, &site);
    return kova::sunElevationWritten(&sun, sited ? &site : nullptr, c.lat, c.lon, c.tai, leaps);
  };
  {
    const kova::SunEphemeris sun(window);
    for (const CellCrossing &c : crossings) {
      const double full =
          kova::sunElevationRounded(kova::sunElevationDeg(c.lat, c.lon, c.tai, leaps));
      if (written(sun, c) != full) {
        state.SkipWithError("the ephemeris wrote another elevation than the full computation");
        return;
      }
    }
  }
  double sum = 0.0;
  for (auto _ : state) {
    const kova::SunEphemeris sun(window);
    for (const CellCrossing &c : crossings) sum += written(sun, c);
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(std::to_string(crossings.size()) + " crossings");
}

}  // namespace

BENCHMARK(runPlanOfRegion)
    ->Name("Sun/grid1month/runPlan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(withoutSun)
    ->Name("Sun/grid1month/withoutSun")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(fullSun)
    ->Name("Sun/grid1month/fullSun")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(ephemerisSun)
    ->Name("Sun/grid1month/ephemerisSun")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
