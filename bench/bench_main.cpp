// kova_bench: runs every benchmark (Google Benchmark flags apply, e.g.
// --benchmark_filter=TimeConversion) and closes with the ratios measured in this run:
//   each full-mission search / the floor          (goal: at most 2)
//   each time conversion / ERFA doing the same    (goal: at most 3)
//   each leap-second table conversion / ERFA      (goal: at most 1, no slower than ERFA)
// A ratio whose benchmarks were filtered out or skipped is not printed; with
// --benchmark_repetitions the mean of the repetitions is used.
#include <benchmark/benchmark.h>

#include <cstdio>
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
        Mean &mean = perIteration_[run.run_name.function_name];
        mean.sum += run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
        mean.count += 1;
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
    std::printf("  %-44s %8.2f   (goal <= %.0f%s)\n", what.c_str(), ratio, goal,
                ratio <= goal ? "" : ", MISSED");
    return ratio <= goal;
  }

 private:
  struct Mean {
    double sum = 0.0;
    int count = 0;
    double value() const { return sum / count; }
  };
  std::map<std::string, Mean> perIteration_;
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
  for (const char *search : {"Search", "SearchBand"}) {
    const std::string name = std::string("FullMission/") + search + "/30.5,-80.5";
    met &= reporter.printRatio(std::string("kova::") + search + " 30.5,-80.5 / floor", name,
                               "FullMission/floor", 2.0, &measured);
  }
  met &= reporter.printRatio("QTK_TD_UTCtoTAI / ERFA", "TimeConversion/UTCtoTAI/kova",
                             "TimeConversion/UTCtoTAI/erfa", 3.0, &measured);
  met &= reporter.printRatio("QTK_TD_TAItoUTC / ERFA", "TimeConversion/TAItoUTC/kova",
                             "TimeConversion/TAItoUTC/erfa", 3.0, &measured);
  met &= reporter.printRatio("LeapSecondTable::utcToTai / ERFA",
                             "TimeConversion/UTCtoTAI/table", "TimeConversion/UTCtoTAI/erfa",
                             1.0, &measured);
  met &= reporter.printRatio("LeapSecondTable::taiToUtc / ERFA",
                             "TimeConversion/TAItoUTC/table", "TimeConversion/TAItoUTC/erfa",
                             1.0, &measured);
  if (measured == 0) {
    std::printf("  (none: a ratio needs both of its benchmarks in the run)\n");
  } else {
    std::printf("%s\n", met ? "Every ratio measured meets its goal."
                            : "Some ratios miss their goals.");
  }
  benchmark::Shutdown();
  return 0;
}
