// Shared pieces of the benchmarks: the environment they run in, running a program as the
// user does, fingerprints of its output, and the instants the conversions are timed on.
#ifndef KOVA_BENCH_BENCH_SUPPORT_H
#define KOVA_BENCH_BENCH_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

namespace benchmark {
class State;
}  // namespace benchmark
namespace kova {
class Search;
struct PlanRequest;
}  // namespace kova

namespace kova_bench {

// Moves into the full-mission data directory (long.dat, pred_fit.dat, spa_model_params.dat)
// and points NDCFILES at the build tree's leapsec.dat. When that file was written (or its
// status changed) within the last few seconds, waits until it is older: the leap-second lookup re-reads a file
// that young on every call (its timestamp cannot yet tell a later same-size edit apart), so
// a freshly copied table would time the re-reading, not the lookup. Returns false, after a
// message on standard error, when the data cannot be found.
bool enterBenchEnvironment();

// Runs `program` with `args` in the current directory and environment, its standard output
// written to `outputPath`, and waits for it. Returns its exit status, or -1 when it could
// not be run or did not exit normally.
int runProgram(const std::string &program, const std::vector<std::string> &args,
               const std::string &outputPath);

// Size and 64-bit FNV-1a hash of a file, to compare the programs' outputs between builds.
struct Fingerprint {
  std::uint64_t bytes;
  std::uint64_t fnv1a;
};
Fingerprint fingerprintFile(const std::string &path);
std::string describe(const Fingerprint &print);

// TaiSeconds instants spread over 1993-01-01 .. 2015-12-31 in a fixed pseudo-random order,
// on whole milliseconds (so that no instant lies near a half-microsecond print rounding).
const std::vector<double> &conversionInstants();

// Times kova::runPlan of `request` on `search`, its points rendered by the formats'
// PlanWriter as they come, one run per iteration; the label is the output's size. Skips
// with the run's failure text when it fails.
void timeRenderedRunPlan(benchmark::State &state, const kova::Search &search,
                         const kova::PlanRequest &request);

}  // namespace kova_bench

#endif
