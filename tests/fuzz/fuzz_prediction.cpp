// fuzz_prediction: the orbit prediction tables (getLonMaxLatA) on arbitrary pred_fit.dat
// and long.dat contents.
//
// Input layout (text, so that seeds can be read and written by hand):
//   line 1      "<first orbit> <orbit count> [<flags>]": the range to fill (first clamped
//               to 158..100000, count to 1..64, last to at most 100000); flags bit 0 leaves
//               pred_fit.dat out, bit 1 leaves long.dat out
//   then        the contents of pred_fit.dat, up to the first "%%\n"
//   then        the contents of long.dat (none when there is no "%%\n")
//
// The routine ends the process on every failure, so an input whose files the model below
// finds faulty is run in a child process (fuzz_support's runInChild, which carries the
// child's coverage back); one whose files are good is run here, where an unexpected exit()
// is itself reported by libFuzzer and leaks and memory faults are seen directly. No source
// of the program changes for this.
//
// The outcome is checked against a plain model of the reading: the C library's own fscanf
// on the same files, five reads of pred_fit.dat, then "%13d%13d%lf" reads of long.dat
// until the end of the file, exactly as the files are meant to be read (a long.dat of zero
// bytes is the failure of its first read):
//   - a failing file must end the process with status 1 and exactly the one message of its
//     failure (module, a source line, and for long.dat the number of the failing read);
//   - a good pair of files must let the routine return 0 without printing, with both files
//     closed, and every orbit's time and longitude must equal
//     the model's bit for bit: the first row in file order for an orbit up to the last table
//     orbit (the orbit of the last row stored), the fit for orbits beyond it and for orbits
//     no row lists, and the longitude folded into -180 .. 180.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "finder.h"
#include "fuzz_support.h"

namespace {

constexpr double kReferenceTai = kova::mission::kReferenceTai;
constexpr int kMaxCount = 64;
constexpr unsigned kChildTimeoutSeconds = 20;

struct Input {
  int first;
  int last;
  bool writeFit;
  bool writeTable;
  std::string fit;
  std::string table;
};

Input parse(const uint8_t *data, size_t size) {
  const std::string all(reinterpret_cast<const char *>(data), size);
  const std::size_t headerEnd = all.find('\n');
  const std::string header = all.substr(0, headerEnd);
  const std::string rest = headerEnd == std::string::npos ? "" : all.substr(headerEnd + 1);

  const char *p = header.c_str();
  char *end = nullptr;
  long first = std::strtol(p, &end, 10);
  long count = std::strtol(end, &end, 10);
  const long flags = std::strtol(end, &end, 10);
  first = first < kova::mission::kFirstOrbit
              ? kova::mission::kFirstOrbit
              : (first > kova::mission::kLastOrbit ? kova::mission::kLastOrbit : first);
  count = count < 1 ? 1 : (count > kMaxCount ? kMaxCount : count);
  long last = first + count - 1;
  if (last > kova::mission::kLastOrbit) {
    last = kova::mission::kLastOrbit;
  }

  Input in;
  in.first = static_cast<int>(first);
  in.last = static_cast<int>(last);
  in.writeFit = (flags & 1) == 0;
  in.writeTable = (flags & 2) == 0;
  const std::size_t split = rest.find("%%\n");
  in.fit = rest.substr(0, split);
  in.table = split == std::string::npos ? "" : rest.substr(split + 3);
  return in;
}

// What the files should give, read with the C library's formatted input.
struct Model {
  enum Failure { kNone, kOpenFit, kReadFit, kOpenTable, kReadTable } failure = kNone;
  int failingRead = 0;
  std::vector<float> longitudes;
  std::vector<double> times;
};

Model model(const Input &in) {
  Model m;
  std::FILE *fit = std::fopen("./pred_fit.dat", "r");
  if (fit == nullptr) {
    m.failure = Model::kOpenFit;
    return m;
  }
  int n0 = 0;
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double d = 0.0;
  const int r1 = std::fscanf(fit, "%d", &n0);
  const int r2 = std::fscanf(fit, "%lf", &a);
  const int r3 = std::fscanf(fit, "%lf", &b);
  const int r4 = std::fscanf(fit, "%lf", &c);
  const int r5 = std::fscanf(fit, "%lf", &d);
  std::fclose(fit);
  if (r1 != 1 || r2 != 1 || r3 != 1 || r4 != 1 || r5 != 1) {
    m.failure = Model::kReadFit;
    return m;
  }

  std::FILE *table = std::fopen("./long.dat", "r");
  if (table == nullptr) {
    m.failure = Model::kOpenTable;
    return m;
  }
  if (std::fgetc(table) == EOF) {
    // A file of zero bytes holds no table: the failure of data line 1.
    m.failure = Model::kReadTable;
    m.failingRead = 1;
    std::fclose(table);
    return m;
  }
  std::rewind(table);
  std::vector<int> orbits;
  std::vector<int> rowTimes;
  std::vector<double> rowLongitudes;
  int reads = 0;
  while (!std::feof(table)) {
    ++reads;
    int orbit = 0;
    int time = 0;
    double longitude = 0.0;
    const int got = std::fscanf(table, "%13d%13d%lf", &orbit, &time, &longitude);
    if (got == 3) {
      orbits.push_back(orbit);
      rowTimes.push_back(time);
      rowLongitudes.push_back(longitude);
    } else if (got != EOF) {
      m.failure = Model::kReadTable;
      m.failingRead = reads;
      std::fclose(table);
      return m;
    }
  }
  std::fclose(table);

  const bool haveRows = !orbits.empty();
  const long long lastTableOrbit = haveRows ? orbits.back() : 0;
  for (long long i = in.first; i <= in.last; ++i) {
    long long row = -1;
    if (haveRows && i <= lastTableOrbit) {
      for (std::size_t r = 0; r < orbits.size(); ++r) {
        if (orbits[r] == i) {
          row = static_cast<long long>(r);
          break;
        }
      }
    }
    double relativeTime;
    double longitude;
    if (row >= 0) {
      relativeTime = static_cast<double>(rowTimes[static_cast<std::size_t>(row)]);
      longitude = rowLongitudes[static_cast<std::size_t>(row)];
    } else {
      const double steps = static_cast<double>(i - n0);
      const double timeStep = steps * a;
      const double fitTime = b + timeStep;
      relativeTime = fitTime - kReferenceTai;
      const double longitudeStep = steps * c;
      longitude = d + longitudeStep;
    }
    m.times.push_back(relativeTime + kReferenceTai);
    double lon = std::fmod(longitude, 360.0);
    if (lon < -180.0) {
      lon += 360.0;
    }
    if (lon > 180.0) {
      lon -= 360.0;
    }
    m.longitudes.push_back(static_cast<float>(lon));
  }
  return m;
}

// The message of a failure, after "\n\nERROR in file getLonMaxLatA, line <n>, ".
std::string expectedTail(const Model &m) {
  switch (m.failure) {
    case Model::kOpenFit:
      return "when opening file, pred_fit.dat\n\n";
    case Model::kReadFit:
      return "when reading file, pred_fit.dat\n\n";
    case Model::kOpenTable:
      return "when opening file, long.dat\n\n";
    case Model::kReadTable:
      return "when reading data line " + std::to_string(m.failingRead) + " of file, long.dat\n\n";
    case Model::kNone:
      break;
  }
  return "";
}

bool isFailureMessage(const std::string &printed, const std::string &tail) {
  static const std::string kHead = "\n\nERROR in file getLonMaxLatA, line ";
  if (printed.compare(0, kHead.size(), kHead) != 0) {
    return false;
  }
  std::size_t p = kHead.size();
  std::size_t digits = 0;
  while (p < printed.size() && printed[p] >= '0' && printed[p] <= '9') {
    ++p;
    ++digits;
  }
  return digits > 0 && printed.compare(p, std::string::npos, ", " + tail) == 0;
}

struct Fill {
  int first;
  int last;
  std::vector<float> *longitudes;
  std::vector<double> *times;
  int result;
};

void fill(void *arg) {
  Fill *f = static_cast<Fill *>(arg);
  f->result = getLonMaxLatA(f->first, f->last, f->longitudes->data(), f->times->data());
}

bool sameValue(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const Input in = parse(data, size);
  kova_fuzz::InScratchDir inScratch;
  std::remove("pred_fit.dat");
  std::remove("long.dat");
  if (in.writeFit) {
    kova_fuzz::writeFile("pred_fit.dat", in.fit.data(), in.fit.size());
  }
  if (in.writeTable) {
    kova_fuzz::writeFile("long.dat", in.table.data(), in.table.size());
  }
  const Model m = model(in);
  const std::size_t count = static_cast<std::size_t>(in.last - in.first + 1);
  std::vector<float> longitudes(count, -1.0f);
  std::vector<double> times(count, -1.0);

  if (m.failure != Model::kNone) {
    Fill child{in.first, in.last, &longitudes, &times, -1};
    kova_fuzz::beginCapture();
    const kova_fuzz::ChildOutcome outcome =
        kova_fuzz::runInChild(fill, &child, kChildTimeoutSeconds);
    const std::string printed = kova_fuzz::endCapture();
    FUZZ_CHECK(outcome.exited);  // not ended by a signal: a crash, or a hang past the alarm
    FUZZ_CHECK(outcome.status != kova_fuzz::kChildSanitizerStatus);
    FUZZ_CHECK(outcome.status == 1);
    FUZZ_CHECK(isFailureMessage(printed, expectedTail(m)));
    return 0;
  }

  kova_fuzz::beginCapture();
  const int freeDescriptor = kova_fuzz::lowestFreeDescriptor();
  Fill here{in.first, in.last, &longitudes, &times, -1};
  fill(&here);
  FUZZ_CHECK(kova_fuzz::lowestFreeDescriptor() == freeDescriptor);  // both files closed
  FUZZ_CHECK(kova_fuzz::endCapture().empty());
  FUZZ_CHECK(here.result == 0);
  for (std::size_t k = 0; k < count; ++k) {
    FUZZ_CHECK(sameValue(times[k], m.times[k]));
    FUZZ_CHECK(sameValue(longitudes[k], m.longitudes[k]));
    FUZZ_CHECK(!(longitudes[k] < -180.0f) && !(longitudes[k] > 180.0f));
  }
  return 0;
}
