// Shared pieces of the benchmarks (see bench_support.h).
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include "formats.h"
#include "plan.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kova_bench {

namespace {

// The lookup trusts its parsed table only for a file older than a few seconds; waiting a
// little longer than that keeps the timed lookups on the cached path.
constexpr double kSettleSeconds = 5.0;

double secondsOf(const struct timespec &t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

bool enterBenchEnvironment() {
  if (chdir(KOVA_BENCH_DATA_DIR) != 0) {
    std::fprintf(stderr, "kova_bench: cannot enter %s: %s\n", KOVA_BENCH_DATA_DIR,
                 std::strerror(errno));
    return false;
  }
  setenv("NDCFILES", KOVA_BENCH_LEAPSEC_DIR, 1);
  const std::string table = std::string(KOVA_BENCH_LEAPSEC_DIR) + "/leapsec.dat";
  struct stat status;
  if (stat(table.c_str(), &status) != 0) {
    std::fprintf(stderr, "kova_bench: no leap-second table at %s\n", table.c_str());
    return false;
  }
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Configuring the build may leave the contents and the modification time alone and still
  // change the status-change time (permissions copied again): the newer of the two counts.
  const double modified = secondsOf(status.st_mtim);
  const double changed = secondsOf(status.st_ctim);
  const double age = secondsOf(now) - (changed > modified ? changed : modified);
  if (age >= 0.0 && age < kSettleSeconds) {
    const double wait = kSettleSeconds - age;
    std::fprintf(stderr, "kova_bench: %s was just written; waiting %.1f s\n", table.c_str(), wait);
    struct timespec pause;
    pause.tv_sec = static_cast<time_t>(wait);
    pause.tv_nsec = static_cast<long>((wait - static_cast<double>(pause.tv_sec)) * 1e9);
    nanosleep(&pause, nullptr);
  }
  return true;
}

int runProgram(const std::string &program, const std::vector<std::string> &args,
               const std::string &outputPath) {
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Fingerprint fingerprintFile(const std::string &path) {
  Fingerprint print{0, 14695981039346656037ULL};
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return print;
  unsigned char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      print.fnv1a = (print.fnv1a ^ buffer[i]) * 1099511628211ULL;
    }
    print.bytes += got;
  }
  std::fclose(file);
  return print;
}

std::string describe(const Fingerprint &print) {
  char text[64];
  std::snprintf(text, sizeof text, "%llu B fnv1a %016llx",
                static_cast<unsigned long long>(print.bytes),
                static_cast<unsigned long long>(print.fnv1a));
  return text;
}

const std::vector<double> &conversionInstants() {
  static const std::vector<double> instants = [] {
    // 1993-01-01T00:00:00 UTC is TaiSeconds 0; 2016-01-01 is 8400 days later.
    constexpr std::uint64_t kMilliseconds = 8400ULL * 86400ULL * 1000ULL;
    constexpr int kCount = 4096;
    std::vector<double> v;
    v.reserve(kCount);
    std::uint64_t state = 0x4b4f5641ULL;  // fixed seed: every run times the same instants
    for (int i = 0; i < kCount; ++i) {
      // 64-bit linear congruential steps (Knuth's MMIX constants), high bits used.
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const std::uint64_t ms = (state >> 20) % kMilliseconds;
      v.push_back(static_cast<double>(ms) / 1000.0);
    }
    return v;
  }();
  return instants;
}

void timeRenderedRunPlan(benchmark::State &state, const kova::Search &search,
                         const kova::PlanRequest &request) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    kova::PlanWriter writer(request, search.model(), "");
    std::string out = writer.head();
    const kova::PlanResult result =
        kova::runPlan(search, request, kova::RunControl{},
                      [&](const kova::PlanPoint &point) { out += writer.point(point); });
    if (!result.ok()) {
      state.SkipWithError(result.failureText.c_str());
      return;
    }
    out += writer.tail();
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(bytes) + " bytes");
}

}  // namespace kova_bench
