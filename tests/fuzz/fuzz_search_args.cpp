// fuzz_search_args: the argument handling of the finder and of the band program, in process.
//
// Both programs begin with the same two routines, readSearchArgs (the count, the numbers
// and their ranges) and findSearchOrbits (the dates' conversion, their order, the orbit
// range and the mission-start notices); each returns a status and prints its text on
// standard output. Here they run in this process, with `stdout` pointed at a memory stream
// for the call and back afterwards, so that thousands of argument vectors a second are
// tried; the routines themselves are unchanged. The leap-second table is the build's
// (NDCFILES names the build tree's data directory).
//
// The input is split at its line breaks into arguments (at most 12; so every count around
// the nine the programs take is reached), each ending at a zero byte if it holds one.
// Properties:
//   - readSearchArgs returns 0 or 1. 1: its text is the usage text exactly when the count is
//     not nine, otherwise a message; either begins with a line break. 0: nothing printed,
//     and the values are within their checks (years after 1996, months 1 .. 12, days
//     1 .. 31, latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800, none NaN);
//   - findSearchOrbits returns 0 or 1. 1: a message beginning with a line break. 0: the
//     months made 0-based, orbitStatus 0 (nothing printed) or 1 or 2 (the mission-start
//     notice printed), and an orbit range with first <= last from orbit 158 on;
//   - the same arguments give the same statuses and texts a second time (no state leaks
//     from one call into the next).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "finder.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kMaxArguments = 12;

// What the routines print while `stdout` is a memory stream.
class MemoryStdout {
 public:
  MemoryStdout() : saved_(stdout) {
    std::fflush(stdout);
    stream_ = open_memstream(&buffer_, &size_);
    FUZZ_CHECK(stream_ != nullptr);
    stdout = stream_;
  }
  ~MemoryStdout() {
    if (stream_ != nullptr) take();
    std::free(buffer_);
  }
  MemoryStdout(const MemoryStdout &) = delete;
  MemoryStdout &operator=(const MemoryStdout &) = delete;
  std::string take() {
    stdout = saved_;
    FUZZ_CHECK(std::fclose(stream_) == 0);
    stream_ = nullptr;
    return std::string(buffer_, size_);
  }

 private:
  std::FILE *saved_;
  std::FILE *stream_ = nullptr;
  char *buffer_ = nullptr;
  std::size_t size_ = 0;
};

struct Outcome {
  int readStatus;
  std::string readText;
  int orbitsStatus;  // -1 when readSearchArgs failed
  std::string orbitsText;
  SearchRequest request;
};

Outcome handle(std::vector<std::string> args) {
  std::vector<char *> argv;
  std::string program = "locatePasses";
  argv.push_back(&program[0]);
  for (std::string &a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  Outcome o{0, "", -1, "", {}};
  o.request.orbitStatus = -1;
  {
    MemoryStdout capture;
    o.readStatus = readSearchArgs(argc, argv.data(), &o.request);
    o.readText = capture.take();
  }
  if (o.readStatus == 0) {
    MemoryStdout capture;
    o.orbitsStatus = findSearchOrbits(&o.request);
    o.orbitsText = capture.take();
  }
  return o;
}

const std::string &usageText() {
  static const std::string text = [] {
    MemoryStdout capture;
    printSearchUsage();
    return capture.take();
  }();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/) {
  setenv("NDCFILES", KOVA_DATA_BUILD_DIR, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<std::string> args = kova_fuzz::argumentLines(data, size, kMaxArguments);
  const Outcome o = handle(args);
  const SearchRequest &r = o.request;

  FUZZ_CHECK(o.readStatus == 0 || o.readStatus == 1);
  if (args.size() != 9) {
    FUZZ_CHECK(o.readStatus == 1);
    FUZZ_CHECK(o.readText == usageText());
  }
  if (o.readStatus == 1) {
    FUZZ_CHECK(!o.readText.empty() && o.readText[0] == '\n');
    FUZZ_CHECK(o.orbitsStatus == -1);
  } else {
    FUZZ_CHECK(o.readText.empty());
    for (int k = 0; k < 2; ++k) {
      FUZZ_CHECK(r.years[k] > 1996);
      FUZZ_CHECK(r.days[k] >= 1 && r.days[k] <= 31);
    }
    FUZZ_CHECK(!std::isnan(r.latitude) && r.latitude >= -90.0f && r.latitude <= 90.0f);
    FUZZ_CHECK(!std::isnan(r.longitude) && r.longitude >= -360.0f && r.longitude <= 360.0f);
    FUZZ_CHECK(!std::isnan(r.radius) && r.radius >= 0.0f && r.radius <= 800.0f);

    FUZZ_CHECK(o.orbitsStatus == 0 || o.orbitsStatus == 1);
    if (o.orbitsStatus == 1) {
      FUZZ_CHECK(!o.orbitsText.empty() && o.orbitsText[0] == '\n');
    } else {
      for (int k = 0; k < 2; ++k) FUZZ_CHECK(r.months[k] >= 0 && r.months[k] <= 11);
      FUZZ_CHECK(r.orbitStatus == 0 || r.orbitStatus == 1 || r.orbitStatus == 2);
      FUZZ_CHECK((r.orbitStatus == 0) == o.orbitsText.empty());
      FUZZ_CHECK(r.orbitStatus == 0 || o.orbitsText[0] == '\n');
      FUZZ_CHECK(r.firstOrbit >= 158 && r.firstOrbit <= r.lastOrbit);
    }
  }

  const Outcome again = handle(args);
  FUZZ_CHECK(again.readStatus == o.readStatus && again.readText == o.readText);
  FUZZ_CHECK(again.orbitsStatus == o.orbitsStatus && again.orbitsText == o.orbitsText);
  return 0;
}
