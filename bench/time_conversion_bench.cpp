// Time conversions per second: the library's two front doors against ERFA doing the same
// work on the same instants.
//   text to seconds: QTK_TD_UTCtoTAI, against reading the same text with sscanf,
//                    eraDtf2d and eraUtctai (and the same TAI pair to seconds);
//   seconds to text: QTK_TD_TAItoUTC, against the same seconds to a TAI pair, eraTaiutc,
//                    eraD2dtf and formatting the same form A text.
//   the explicit table: kova::LeapSecondTable's utcToTai and taiToUtc on the same instants,
//                    loaded once from the same leapsec.dat (no file is looked at per call).
// Each benchmark first checks, on every instant, that both sides give the same answer, so
// that the two really do the same work; the table's answers are checked against ERFA's and
// against the routines'.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "erfa_time.h"
#include "leap_second_table.h"
#include "qtk_time.h"

namespace {

using kova_bench::erfaTaiToUtc;
using kova_bench::erfaUtcToTai;

// The instants' form A texts, written once by the library.
const std::vector<std::string> &instantTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (double tai : kova_bench::conversionInstants()) {
      char text[32] = {};
      QTK_TD_TAItoUTC(tai, text);
      v.emplace_back(text);
    }
    return v;
  }();
  return texts;
}

void TimeConversion_QTK_TD_TAItoUTC(benchmark::State &state) {
  const std::vector<double> &instants = kova_bench::conversionInstants();
  for (double tai : instants) {
    char ours[32] = {};
    char theirs[32] = {};
    const int status = QTK_TD_TAItoUTC(tai, ours);
    if (status != TIME_OK || !erfaTaiToUtc(tai, theirs, sizeof theirs) ||
        std::strcmp(ours, theirs) != 0) {
      state.SkipWithError(
          ("QTK_TD_TAItoUTC and ERFA disagree: " + std::string(ours) + " / " + theirs).c_str());
      return;
    }
  }
  std::size_t i = 0;
  char text[32];
  for (auto _ : state) {
    const int status = QTK_TD_TAItoUTC(instants[i], text);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % instants.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void TimeConversion_erfa_TAItoUTC(benchmark::State &state) {
  const std::vector<double> &instants = kova_bench::conversionInstants();
  std::size_t i = 0;
  char text[32];
  for (auto _ : state) {
    const bool ok = erfaTaiToUtc(instants[i], text, sizeof text);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % instants.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void TimeConversion_QTK_TD_UTCtoTAI(benchmark::State &state) {
  const std::vector<std::string> &texts = instantTexts();
  for (const std::string &text : texts) {
    double ours = 0.0;
    double theirs = 0.0;
    const int status = QTK_TD_UTCtoTAI(text.c_str(), &ours);
    if (status != TIME_OK || !erfaUtcToTai(text.c_str(), &theirs) ||
        std::fabs(ours - theirs) > 1e-6) {
      state.SkipWithError(("QTK_TD_UTCtoTAI and ERFA disagree on " + text).c_str());
      return;
    }
  }
  std::size_t i = 0;
  double tai = 0.0;
  for (auto _ : state) {
    const int status = QTK_TD_UTCtoTAI(texts[i].c_str(), &tai);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(tai);
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void TimeConversion_erfa_UTCtoTAI(benchmark::State &state) {
  const std::vector<std::string> &texts = instantTexts();
  std::size_t i = 0;
  double tai = 0.0;
  for (auto _ : state) {
    const bool ok = erfaUtcToTai(texts[i].c_str(), &tai);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(tai);
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// The table the conversions use, read from the leapsec.dat that NDCFILES names (the
// benchmark environment points it at the build tree's table).
std::shared_ptr<const kova::LeapSecondTable> loadTable() {
  const char *dir = std::getenv("NDCFILES");
  return kova::LeapSecondTable::load(std::string(dir != nullptr ? dir : ".") + "/leapsec.dat");
}

void TimeConversion_table_TAItoUTC(benchmark::State &state) {
  const std::shared_ptr<const kova::LeapSecondTable> table = loadTable();
  if (!table || table->status() != TIME_OK) {
    state.SkipWithError("the leap-second table cannot be read");
    return;
  }
  const std::vector<double> &instants = kova_bench::conversionInstants();
  for (double tai : instants) {
    char ours[32] = {};
    char routine[32] = {};
    char theirs[32] = {};
    const int status = table->taiToUtc(tai, ours);
    if (status != TIME_OK || QTK_TD_TAItoUTC(tai, routine) != status ||
        std::strcmp(ours, routine) != 0 || !erfaTaiToUtc(tai, theirs, sizeof theirs) ||
        std::strcmp(ours, theirs) != 0) {
      state.SkipWithError(("LeapSecondTable::taiToUtc, QTK_TD_TAItoUTC and ERFA disagree: " +
                           std::string(ours) + " / " + routine + " / " + theirs)
                              .c_str());
      return;
    }
  }
  std::size_t i = 0;
  char text[32];
  for (auto _ : state) {
    const int status = table->taiToUtc(instants[i], text);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % instants.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void TimeConversion_table_UTCtoTAI(benchmark::State &state) {
  const std::shared_ptr<const kova::LeapSecondTable> table = loadTable();
  if (!table || table->status() != TIME_OK) {
    state.SkipWithError("the leap-second table cannot be read");
    return;
  }
  const std::vector<std::string> &texts = instantTexts();
  for (const std::string &text : texts) {
    double ours = 0.0;
    double routine = 0.0;
    double theirs = 0.0;
    const int status = table->utcToTai(text.c_str(), &ours);
    if (status != TIME_OK || QTK_TD_UTCtoTAI(text.c_str(), &routine) != status ||
        std::memcmp(&ours, &routine, sizeof ours) != 0 || !erfaUtcToTai(text.c_str(), &theirs) ||
        std::fabs(ours - theirs) > 1e-6) {
      state.SkipWithError(
          ("LeapSecondTable::utcToTai, QTK_TD_UTCtoTAI and ERFA disagree on " + text).c_str());
      return;
    }
  }
  std::size_t i = 0;
  double tai = 0.0;
  for (auto _ : state) {
    const int status = table->utcToTai(texts[i].c_str(), &tai);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(tai);
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(TimeConversion_QTK_TD_UTCtoTAI)->Name("TimeConversion/UTCtoTAI/kova");
BENCHMARK(TimeConversion_erfa_UTCtoTAI)->Name("TimeConversion/UTCtoTAI/erfa");
BENCHMARK(TimeConversion_QTK_TD_TAItoUTC)->Name("TimeConversion/TAItoUTC/kova");
BENCHMARK(TimeConversion_erfa_TAItoUTC)->Name("TimeConversion/TAItoUTC/erfa");
BENCHMARK(TimeConversion_table_UTCtoTAI)->Name("TimeConversion/UTCtoTAI/table");
BENCHMARK(TimeConversion_table_TAItoUTC)->Name("TimeConversion/TAItoUTC/table");
