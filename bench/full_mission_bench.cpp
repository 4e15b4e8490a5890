// The full-mission search against its floor.
//   floor:   getLonMaxLatA over orbits 158..100000 on the 100000-row long.dat: the reading
//            and parsing of the prediction table exactly as both searches do it, in process;
//   search:  each program run as the user runs it, for the whole mission (1997-12-07 to
//            2015-12-31, which the search clamps to orbits 158..100000) at radius 800, for
//            the points 30.5, -80.5 and 10, 100; its report written to a file in the data
//            directory, whose size and hash are the benchmark's label.
//   work floor: kova_work_floor run as the programs are, for the pass count of each
//            program's report at each point (kova::Search's answer to the same query): the
//            reading of the floor, then two TAI to UTC conversions with ERFA and one printed
//            line per pass, the least any program printing that report must do;
//   library: kova::Search, opened once on the same data, answering the same queries as
//            orbit ranges (158..100000) in process; its label is the number of passes and
//            the FNV-1a hash of finderReport's text.
// The programs' times include starting the process, which the floor does not: the ratio
// errs against the search. The work floor starts a process too. The library's exclude reading the tables, which it does once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "finder.h"
#include "kova_search.h"

namespace {

void FullMission_floor(benchmark::State &state) {
  const int first = kova::mission::kFirstOrbit;
  const int last = kova::mission::kLastOrbit;
  std::vector<float> longitudes(static_cast<std::size_t>(last - first + 1));
  std::vector<double> times(longitudes.size());
  for (auto _ : state) {
    getLonMaxLatA(first, last, longitudes.data(), times.data());
    benchmark::DoNotOptimize(longitudes.data());
    benchmark::DoNotOptimize(times.data());
    benchmark::ClobberMemory();
  }
}

void runSearch(benchmark::State &state, const std::string &program, const std::string &tag,
               const std::string &latitude, const std::string &longitude) {
  const std::vector<std::string> args = {"1997", "12",     "7",       "2015", "12",
                                         "31",   latitude, longitude, "800"};
  const std::string output = tag + "_" + latitude + "_" + longitude + ".out";
  for (auto _ : state) {
    const int status = kova_bench::runProgram(program, args, output);
    if (status != 0) {
      state.SkipWithError((program + " did not end with exit status 0").c_str());
      return;
    }
  }
  state.SetLabel(kova_bench::describe(kova_bench::fingerprintFile(output)));
}

// The Search every in-process benchmark here opens once.
const kova::Search &benchSearch() {
  static const std::shared_ptr<const kova::Search> search = kova::Search::open(
      {KOVA_BENCH_DATA_DIR, std::string(KOVA_BENCH_LEAPSEC_DIR) + "/leapsec.dat"});
  return *search;
}

// The whole-mission query of a program run (1997 12 7 to 2015 12 31, radius 800).
kova::Query wholeMission(kova::SearchKind kind, float latitude, float longitude) {
  kova::Query query;
  query.kind = kind;
  query.start = {1997, 12, 7};
  query.stop = {2015, 12, 31};
  query.latitude = latitude;
  query.longitude = longitude;
  query.radius = 800.0f;
  return query;
}

void runWorkFloor(benchmark::State &state, kova::SearchKind kind, float latitude, float longitude,
                  const std::string &tag) {
  const kova::Result result = benchSearch().find(wholeMission(kind, latitude, longitude));
  if (!result.ok) {
    state.SkipWithError("the search did not answer");
    return;
  }
  const std::vector<std::string> args = {std::to_string(result.passes.size()),
                                         std::to_string(longitude)};
  const std::string output = "work_floor_" + tag + ".out";
  for (auto _ : state) {
    if (kova_bench::runProgram(KOVA_BENCH_WORK_FLOOR, args, output) != 0) {
      state.SkipWithError("kova_work_floor did not end with exit status 0");
      return;
    }
  }
  state.SetLabel(std::to_string(result.passes.size()) + " passes, " +
                 kova_bench::describe(kova_bench::fingerprintFile(output)));
}

void runLibrary(benchmark::State &state, kova::SearchKind kind, float latitude, float longitude) {
  const kova::Search *search = &benchSearch();
  kova::Query query;
  query.kind = kind;
  query.byOrbit = true;
  query.firstOrbit = kova::mission::kFirstOrbit;
  query.lastOrbit = kova::mission::kLastOrbit;
  query.latitude = latitude;
  query.longitude = longitude;
  query.radius = 800.0f;
  kova::Result result;
  for (auto _ : state) {
    result = search->find(query);
    benchmark::DoNotOptimize(result.passes.data());
  }
  if (!result.ok) {
    state.SkipWithError("the search did not answer");
    return;
  }
  std::uint64_t hash = 1469598103934665603ull;
  for (const unsigned char c : kova::finderReport(query, result)) {
    hash = (hash ^ c) * 1099511628211ull;
  }
  char label[64];
  std::snprintf(label, sizeof label, "%zu passes, fnv1a %016llx", result.passes.size(),
                static_cast<unsigned long long>(hash));
  state.SetLabel(label);
}

}  // namespace

BENCHMARK_CAPTURE(runLibrary, point_a, kova::SearchKind::kPoint, 30.5f, -80.5f)
    ->Name("FullMission/Search/30.5,-80.5")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runLibrary, band_a, kova::SearchKind::kBand, 30.5f, -80.5f)
    ->Name("FullMission/SearchBand/30.5,-80.5")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK(FullMission_floor)
    ->Name("FullMission/floor")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runWorkFloor, finder_a, kova::SearchKind::kPoint, 30.5f, -80.5f,
                  "locatePasses_30.5_-80.5")
    ->Name("FullMission/workFloor/locatePasses/30.5,-80.5")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runWorkFloor, finder_b, kova::SearchKind::kPoint, 10.0f, 100.0f,
                  "locatePasses_10_100")
    ->Name("FullMission/workFloor/locatePasses/10,100")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runWorkFloor, band_a, kova::SearchKind::kBand, 30.5f, -80.5f,
                  "locateBandPasses_30.5_-80.5")
    ->Name("FullMission/workFloor/locateBandPasses/30.5,-80.5")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runWorkFloor, band_b, kova::SearchKind::kBand, 10.0f, 100.0f,
                  "locateBandPasses_10_100")
    ->Name("FullMission/workFloor/locateBandPasses/10,100")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runSearch, finder_a, KOVA_BENCH_FINDER, "locatePasses", "30.5", "-80.5")
    ->Name("FullMission/locatePasses/30.5,-80.5")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runSearch, finder_b, KOVA_BENCH_FINDER, "locatePasses", "10", "100")
    ->Name("FullMission/locatePasses/10,100")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runSearch, band_a, KOVA_BENCH_BAND, "locateBandPasses", "30.5", "-80.5")
    ->Name("FullMission/locateBandPasses/30.5,-80.5")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runSearch, band_b, KOVA_BENCH_BAND, "locateBandPasses", "10", "100")
    ->Name("FullMission/locateBandPasses/10,100")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
