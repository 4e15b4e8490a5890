// Many points in one run, against one run of the finder per point (shipped data model, the
// whole mission 1997-12-07 .. 2015-12-31, radius 800, every program run as the user runs it,
// its output written to a file in the data directory):
//   ManyPoints/sites200/overflights     overflights --sites with 200 sites, as a user runs it
//                                       (every core); .../overflights_1thread with --threads 1
//   ManyPoints/sites200/locatePasses    locatePasses for one of those sites, the iterations
//                                       walking through them in turn (20 of them, every
//                                       tenth site: 200 whole-mission runs would take the
//                                       better part of an hour); ratio (a) sets the sites run
//                                       against 200 times this mean
//   ManyPoints/grid1/threads1           overflights --region -90,-180,90,180 --cell 1
//                                       --threads 1: 64800 cells; ratio (b) sets its time per
//                                       cell against one whole-mission locatePasses run
//                                       (FullMission/locatePasses/30.5,-80.5)
//   ManyPoints/grid1/allCores           the same grid on every core; ratio (c) is threads1
//                                       over this, against 0.7 x the cores
// The sites are spread over the globe in a fixed pseudo-random order, every latitude of the
// swath's reach and beyond it, with the radius 800 for all of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

const std::vector<std::string> kWholeMission = {"--start",    "1997-12-07", "--stop",
                                                "2015-12-31", "--data",     "."};
constexpr int kSiteCount = 200;
constexpr int kSampleStride = 10;

struct BenchSite {
  std::string lat, lon;
};

const std::vector<BenchSite> &benchSites() {
  static const std::vector<BenchSite> sites = [] {
    std::vector<BenchSite> v;
    std::uint64_t state = 0x5349544553ULL;  // fixed seed
    const auto next = [&state]() {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    for (int i = 0; i < kSiteCount; ++i) {
      char lat[32], lon[32];
      std::snprintf(lat, sizeof lat, "%.3f", next() * 120.0 - 60.0);
      std::snprintf(lon, sizeof lon, "%.3f", next() * 360.0 - 180.0);
      v.push_back({lat, lon});
    }
    return v;
  }();
  return sites;
}

void sitesRun(benchmark::State &state, bool oneThread) {
  const std::string file = "bench_sites200.csv";
  if (std::FILE *f = std::fopen(file.c_str(), "wb")) {
    std::fputs("name,lat,lon\r\n", f);
    int n = 0;
    for (const BenchSite &s : benchSites()) {
      std::fprintf(f, "site%d,%s,%s\r\n", ++n, s.lat.c_str(), s.lon.c_str());
    }
    std::fclose(f);
  }
  std::vector<std::string> args = kWholeMission;
  args.insert(args.end(), {"--sites", file, "--radius", "800", "--format", "csv"});
  if (oneThread) args.insert(args.end(), {"--threads", "1"});
  for (auto _ : state) {
    if (kova_bench::runProgram(KOVA_BENCH_OVERFLIGHTS, args, "sites200.out") != 0) {
      state.SkipWithError("overflights --sites did not end with exit status 0");
      return;
    }
  }
  state.SetLabel(kova_bench::describe(kova_bench::fingerprintFile("sites200.out")));
}

void sitesByFinder(benchmark::State &state) {
  int k = 0;
  for (auto _ : state) {
    const BenchSite &s = benchSites()[static_cast<std::size_t>(k)];
    k = (k + kSampleStride) % kSiteCount;
    const std::vector<std::string> args = {"1997", "12",  "7",   "2015", "12",
                                           "31",   s.lat, s.lon, "800"};
    // A site beyond the swath's reach ends the finder with status 1 after its message: a
    // complete run all the same.
    if (kova_bench::runProgram(KOVA_BENCH_FINDER, args, "sites200_finder.out") < 0) {
      state.SkipWithError("locatePasses could not be run");
      return;
    }
  }
}

void gridRun(benchmark::State &state, bool oneThread) {
  std::vector<std::string> args = kWholeMission;
  args.insert(args.end(), {"--region", "-90,-180,90,180", "--cell", "1", "--radius", "800"});
  if (oneThread) args.insert(args.end(), {"--threads", "1"});
  const std::string out = oneThread ? "grid1_threads1.out" : "grid1_allcores.out";
  for (auto _ : state) {
    if (kova_bench::runProgram(KOVA_BENCH_OVERFLIGHTS, args, out) != 0) {
      state.SkipWithError("overflights --region did not end with exit status 0");
      return;
    }
  }
  state.SetLabel(kova_bench::describe(kova_bench::fingerprintFile(out)));
}

}  // namespace

BENCHMARK_CAPTURE(sitesRun, allCores, false)
    ->Name("ManyPoints/sites200/overflights")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(sitesRun, oneThread, true)
    ->Name("ManyPoints/sites200/overflights_1thread")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(sitesByFinder)
    ->Name("ManyPoints/sites200/locatePasses")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kSiteCount / kSampleStride);
BENCHMARK_CAPTURE(gridRun, threads1, true)
    ->Name("ManyPoints/grid1/threads1")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(gridRun, allCores, false)
    ->Name("ManyPoints/grid1/allCores")
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
