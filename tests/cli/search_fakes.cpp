// search_fakes.cpp: the stand-ins declared in search_fakes.h.
#include "search_fakes.h"

#include "kova_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "bnd_swath.h"
#include "finder.h"
#include "qtk_time.h"

namespace fakes {

// Answers the search's calls from tables that a test fills in advance, and records the arguments
// it receives. All of this lives in globals, so the order is reset, fill, run, then inspect.
// Records made inside runInChild stay in the child process; from there a test gets back only the
// exit status and output.
std::vector<Bounds> bounds;
std::vector<BoundsCall> boundsCalls;
std::vector<float> longitudes;
std::vector<double> times;
int requestedFirst = 0;
int requestedLast = 0;
float minutes = 0.0f;
std::vector<float> relativeLongitudes;
int timeStatus = TIME_OK;
double failingTai = -1.0e300;
bool failAllocation = false;

void reset() {
  bounds.clear();
  boundsCalls.clear();
  longitudes.clear();
  times.clear();
  requestedFirst = requestedLast = 0;
  minutes = 0.0f;
  relativeLongitudes.clear();
  timeStatus = TIME_OK;
  failingTai = -1.0e300;
  failAllocation = false;
}

ChildResult runInChild(const std::function<void()> &fn) {
  const kovatest::ChildRun run = kovatest::runInChild(fn);
  return {run.exitStatus, run.out};
}

std::string captureStdout(const std::function<void()> &fn) { return kovatest::captureStdout(fn); }

}  // namespace fakes

// ---- The stand-ins themselves ---------------------------------------------------------

extern "C" int BNDspatialBound(const char *fileName, float *ascLower, float *ascUpper,
                               float *descLower, float *descUpper, float *ascWrap, float *descWrap,
                               float swathWidth, float minLat, float maxLat, float minLon,
                               float maxLon) {
  fakes::boundsCalls.push_back({fileName, swathWidth, minLat, maxLat, minLon, maxLon});
  const std::size_t k = fakes::boundsCalls.size();
  fakes::Bounds b{BND_OK, 500.0f, 500.0f, 500.0f, 500.0f, 999.0f, 999.0f};
  if (k <= fakes::bounds.size()) {
    b = fakes::bounds[k - 1];
  }
  *ascLower = b.ascLower;
  *ascUpper = b.ascUpper;
  *descLower = b.descLower;
  *descUpper = b.descUpper;
  *ascWrap = b.ascWrap;
  *descWrap = b.descWrap;
  return b.status;
}

int getLonMaxLatA(int firstOrbit, int lastOrbit, float *longitudes, double *times) {
  fakes::requestedFirst = firstOrbit;
  fakes::requestedLast = lastOrbit;
  for (int i = firstOrbit; i <= lastOrbit; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - firstOrbit);
    longitudes[j] = j < fakes::longitudes.size() ? fakes::longitudes[j] : 0.0f;
    times[j] = j < fakes::times.size() ? fakes::times[j] : 0.0;
  }
  return 0;
}

float crossingMinutes(float relativeLongitude, double *) {
  fakes::relativeLongitudes.push_back(relativeLongitude);
  return fakes::minutes;
}

int runTaiToUtc(TaiSeconds tai, char *utcText) {
  if (tai == fakes::failingTai) {
    return TIME_FAILED;
  }
  // 1993-01-01T00:00:00 UTC is 725846400 s after 1970-01-01T00:00:00 UTC.
  const double whole = std::floor(tai);
  const std::time_t unixSeconds = static_cast<std::time_t>(whole) + 725846400;
  const int micro = static_cast<int>((tai - whole) * 1000000.0);
  std::tm parts{};
  gmtime_r(&unixSeconds, &parts);
  std::snprintf(utcText, 64, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, micro);
  return fakes::timeStatus;
}

// The search allocates its records with the nothrow new; a test can make it fail.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  // Plain new does not come through here, so strings and vectors keep working while this is set.
  if (fakes::failAllocation) {
    return nullptr;
  }
  try {
    // Forwarding to the ordinary operator lets the records be released with plain delete.
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
