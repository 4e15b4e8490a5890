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
#include "erfa.h"
#include "leap_second_table.h"
#include "qtk_time.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kEpochTaiDay = 2448988.5;       // Julian date of 1993-01-01T00:00:00
constexpr double kEpochTaiMinusUtc = 0.0003125;  // 27 s in days

// Form A text through ERFA: TaiSeconds to a TAI pair as the library splits it, then
// eraTaiutc, eraD2dtf to microseconds, and the same format. Returns false on an ERFA error.
bool erfaTaiToUtc(double tai, char *text, std::size_t size) {
  const double r = std::fmod(tai, kSecondsPerDay);
  double day = (tai - r) / kSecondsPerDay + kEpochTaiDay;
  double fraction = r / kSecondsPerDay + kEpochTaiMinusUtc;
  if (fraction >= 1.0) {
    day += 1.0;
    fraction -= 1.0;
  } else if (fraction < 0.0) {
    day -= 1.0;
    fraction += 1.0;
  }
  double u1;
  double u2;
  if (eraTaiutc(day, fraction, &u1, &u2) != 0) return false;
  int year;
  int month;
  int dayOfMonth;
  int hmsf[4];
  if (eraD2dtf("UTC", 6, u1, u2, &year, &month, &dayOfMonth, hmsf) != 0) return false;
  std::snprintf(text, size, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", year, month, dayOfMonth, hmsf[0],
                hmsf[1], hmsf[2], hmsf[3]);
  return true;
}

// TaiSeconds through ERFA: read the text with the library's own format, eraDtf2d,
// eraUtctai, and the TAI pair to seconds as the library does.
bool erfaUtcToTai(const char *text, double *tai) {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  double second = 0.0;
  std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%lfZ", &year, &month, &day, &hour, &minute, &second);
  double u1;
  double u2;
  if (eraDtf2d("UTC", year, month, day, hour, minute, second, &u1, &u2) != 0) return false;
  double a1;
  double a2;
  if (eraUtctai(u1, u2, &a1, &a2) != 0) return false;
  *tai = (a1 - kEpochTaiDay) * kSecondsPerDay + (a2 - kEpochTaiMinusUtc) * kSecondsPerDay;
  return true;
}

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
