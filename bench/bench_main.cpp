// kova_bench: runs every benchmark (Google Benchmark flags apply, e.g.
// --benchmark_filter=TimeConversion) and closes with the ratios measured in this run:
//   each full-mission search / the floor          (goal: at most 2)
//   each full-mission program run / its work floor (goal: locatePasses at most 1.2,
//       locateBandPasses at most 1.3; the work floor is kova_work_floor for the same
//       report's pass count: the table read, two ERFA conversions and a line per pass)
//   each time conversion / ERFA doing the same    (goal: at most 3)
//   each leap-second table conversion / ERFA      (goal: at most 1, no slower than ERFA)
//   (a) 200 sites in one run / 200 locatePasses runs          (goal: at most 1/25)
//   (b) a 1-degree grid cell, one thread / a locatePasses run (goal: at most 1/2000)
//   (c) the 1-degree grid, one thread / all cores             (goal: at least 0.7 x cores)
//   the whole mission's map / the same run without it          (goal: at most 1.5)
//   a region's run / the same without the sun                 (goal: at most 1.1)
//   the written sun of every crossing, ephemeris / full         (goal: at most 1/10)
// and the load average when the ratios were printed (the machine may be shared: a loaded
// machine slows the runs on all cores most).
// A ratio whose benchmarks were filtered out or skipped is not printed; with
// --benchmark_repetitions the median of the repetitions is used (on a loaded machine, add
// --benchmark_enable_random_interleaving=true so that the sides are timed side by side).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

// The console report, keeping each benchmark's real time per iteration (ns) as it goes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        perIteration_[run.run_name.function_name].values.push_back(
            run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations));
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints "what: x.xx (goal <= g)" when both benchmarks ran, counting it in `measured`;
  // returns false when the ratio was measured and missed its goal.
  bool printRatio(const std::string &what, const std::string &numerator,
                  const std::string &denominator, double goal, int *measured) const {
    const auto n = perIteration_.find(numerator);
    const auto d = perIteration_.find(denominator);
    if (n == perIteration_.end() || d == perIteration_.end() || d->second.value() <= 0.0) {
      return true;
    }
    const double ratio = n->second.value() / d->second.value();
    *measured += 1;
    std::printf("  %-44s %8.2f   (goal <= %g%s)\n", what.c_str(), ratio, goal,
                ratio <= goal ? "" : ", MISSED");
    return ratio <= goal;
  }

  // As printRatio for numerator / (scale * denominator), written as 1/x against a goal of
  // at most 1/goalInverse.
  bool printFraction(const std::string &what, const std::string &numerator,
                     const std::string &denominator, double scale, double goalInverse,
                     int *measured) const {
    const auto n = perIteration_.find(numerator);
    const auto d = perIteration_.find(denominator);
    if (n == perIteration_.end() || d == perIteration_.end() || n->second.value() <= 0.0) {
      return true;
    }
    const double inverse = scale * d->second.value() / n->second.value();
    *measured += 1;
    std::printf("  %-44s   1/%-8.0f (goal <= 1/%.0f%s)\n", what.c_str(), inverse, goalInverse,
                inverse >= goalInverse ? "" : ", MISSED");
    return inverse >= goalInverse;
  }

  // numerator / denominator against a goal of at least `goal`.
  bool printSpeedUp(const std::string &what, const std::string &numerator,
                    const std::string &denominator, double goal, int *measured) const {
    const auto n = perIteration_.find(numerator);
    const auto d = perIteration_.find(denominator);
    if (n == perIteration_.end() || d == perIteration_.end() || d->second.value() <= 0.0) {
      return true;
    }
    const double ratio = n->second.value() / d->second.value();
    *measured += 1;
    std::printf("  %-44s %8.2f   (goal >= %.1f%s)\n", what.c_str(), ratio, goal,
                ratio >= goal ? "" : ", MISSED");
    return ratio >= goal;
  }

 private:
  // The times of one benchmark's repetitions (ns per iteration), and their median.
  struct Times {
    std::vector<double> values;
    double value() const {
      std::vector<double> sorted = values;
      std::sort(sorted.begin(), sorted.end());
      const std::size_t n = sorted.size();
      return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
  };
  std::map<std::string, Times> perIteration_;
};

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!kova_bench::enterBenchEnvironment()) return 1;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);

  std::printf("\nRatios measured in this run (real time per iteration):\n");
  bool met = true;
  int measured = 0;
  for (const char *program : {"locatePasses", "locateBandPasses"}) {
    for (const char *point : {"30.5,-80.5", "10,100"}) {
      const std::string name = std::string("FullMission/") + program + "/" + point;
      met &= reporter.printRatio(std::string(program) + " " + point + " / floor", name,
                                 "FullMission/floor", 2.0, &measured);
    }
  }
  for (const char *program : {"locatePasses", "locateBandPasses"}) {
    const double goal = std::string(program) == "locatePasses" ? 1.2 : 1.3;
    for (const char *point : {"30.5,-80.5", "10,100"}) {
      const std::string name = std::string("FullMission/") + program + "/" + point;
      const std::string floor = std::string("FullMission/workFloor/") + program + "/" + point;
      met &= reporter.printRatio(std::string(program) + " " + point + " / work floor", name, floor,
                                 goal, &measured);
    }
  }
  for (const char *search : {"Search", "SearchBand"}) {
    const std::string name = std::string("FullMission/") + search + "/30.5,-80.5";
    met &= reporter.printRatio(std::string("kova::") + search + " 30.5,-80.5 / floor", name,
                               "FullMission/floor", 2.0, &measured);
  }
  met &= reporter.printRatio("QTK_TD_UTCtoTAI / ERFA", "TimeConversion/UTCtoTAI/kova",
                             "TimeConversion/UTCtoTAI/erfa", 3.0, &measured);
  met &= reporter.printRatio("QTK_TD_TAItoUTC / ERFA", "TimeConversion/TAItoUTC/kova",
                             "TimeConversion/TAItoUTC/erfa", 3.0, &measured);
  met &= reporter.printRatio("LeapSecondTable::utcToTai / ERFA", "TimeConversion/UTCtoTAI/table",
                             "TimeConversion/UTCtoTAI/erfa", 1.0, &measured);
  met &= reporter.printRatio("LeapSecondTable::taiToUtc / ERFA", "TimeConversion/TAItoUTC/table",
                             "TimeConversion/TAItoUTC/erfa", 1.0, &measured);
  // The many-point runs: (a) one run of 200 sites against 200 runs of the finder (the
  // finder's benchmark times one run per iteration); (b) the 1-degree grid's time per cell
  // (64800 cells) against one whole-mission finder run; (c) the grid on one thread against
  // the grid on every core this process may use.
  met &= reporter.printFraction("(a) 200 sites, one run / 200 locatePasses",
                                "ManyPoints/sites200/overflights",
                                "ManyPoints/sites200/locatePasses", 200.0, 25.0, &measured);
  met &= reporter.printFraction("(a) the same on one thread",
                                "ManyPoints/sites200/overflights_1thread",
                                "ManyPoints/sites200/locatePasses", 200.0, 25.0, &measured);
  met &= reporter.printFraction("(b) 1-degree cell, 1 thread / locatePasses",
                                "ManyPoints/grid1/threads1", "FullMission/locatePasses/30.5,-80.5",
                                64800.0, 2000.0, &measured);
  // The planning library's engine against the direct path it replaced, on one thread: no
  // slower (a tenth for the noise of single runs).
  met &= reporter.printRatio("runPlan / direct, 200 sites", "Plan/sites200/runPlan",
                             "Plan/sites200/direct", 1.1, &measured);
  met &= reporter.printRatio("runPlan / direct, 1-degree grid", "Plan/grid1/runPlan",
                             "Plan/grid1/direct", 1.1, &measured);
  // A region's run with the sun of every crossing (sunlit_passes, the sun's bounds) against
  // the same run without it: the sun at most a tenth of the run. (Sun/grid1month/fullSun
  // times what the full elevation of every crossing would cost, ephemerisSun the same
  // written values from the run's ephemeris.)
  met &= reporter.printRatio("region run / the same without the sun", "Sun/grid1month/runPlan",
                             "Sun/grid1month/withoutSun", 1.1, &measured);
  met &=
      reporter.printRatio("written sun, ephemeris / full elevation", "Sun/grid1month/ephemerisSun",
                          "Sun/grid1month/fullSun", 0.1, &measured);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  met &= reporter.printSpeedUp("(c) 1-degree grid, 1 thread / " + std::to_string(cores) + " cores",
                               "ManyPoints/grid1/threads1", "ManyPoints/grid1/allCores",
                               0.7 * cores, &measured);
  met &=
      reporter.printRatio("whole-mission map / search alone", "FullMission/overflights/search+map",
                          "FullMission/overflights/search", 1.5, &measured);
  double load[3] = {0.0, 0.0, 0.0};
  if (getloadavg(load, 3) == 3) {
    std::printf("  load average %.2f %.2f %.2f on %d cores (1, 5, 15 minutes)\n", load[0], load[1],
                load[2], cores);
  }
  if (measured == 0) {
    std::printf("  (none: a ratio needs both of its benchmarks in the run)\n");
  } else {
    std::printf("%s\n",
                met ? "Every ratio measured meets its goal." : "Some ratios miss their goals.");
  }
  benchmark::Shutdown();
  return 0;
}
