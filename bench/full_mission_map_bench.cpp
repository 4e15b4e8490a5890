// The whole mission's map against the search alone.
//   search: overflights for the whole mission (1997-12-02 to 2015-12-31, clamped to the
//           mission's orbits) at radius 800 around 30.5, -80.5, --format csv, as the user
//           runs it;
//   map:    the same run with --map: the density of some 28000 tracks over land.
// The map run's label is the size of the map written and of the CSV, so that the record of
// a run keeps the map's size beside its time.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "bench_support.h"

namespace {

long long fileSize(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void runOverflights(benchmark::State &state, bool withMap) {
  std::vector<std::string> args = {"--start", "1997-12-02", "--stop",   "2015-12-31", "--lat",
                                   "30.5",    "--lon",      "-80.5",    "--radius",   "800",
                                   "--data",  ".",          "--format", "csv"};
  if (withMap) {
    args.push_back("--map");
    args.push_back("mission_map.svg");
  }
  const std::string output = withMap ? "mission_map.csv" : "mission_search.csv";
  for (auto _ : state) {
    if (kova_bench::runProgram(KOVA_BENCH_OVERFLIGHTS, args, output) != 0) {
      state.SkipWithError("overflights did not end with exit status 0");
      return;
    }
  }
  const long long csv = fileSize(output);
  if (withMap) {
    const long long map = fileSize("mission_map.svg");
    state.counters["map_MB"] = static_cast<double>(map) / 1e6;
    state.SetLabel("map " + std::to_string(map) + " bytes, csv " + std::to_string(csv) + " bytes");
  } else {
    state.SetLabel("csv " + std::to_string(csv) + " bytes");
  }
}

}  // namespace

BENCHMARK_CAPTURE(runOverflights, search, false)
    ->Name("FullMission/overflights/search")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(runOverflights, map, true)
    ->Name("FullMission/overflights/search+map")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
