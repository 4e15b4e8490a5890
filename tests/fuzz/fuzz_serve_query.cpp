// fuzz_serve_query: how `overflights serve` reads a request target, in process.
//
// The input is the request target as sent ("/api/passes?start=...&lat=..."). Properties:
//   - parseQueryString gives the same parameters twice, and the parameters written back
//     as a query (every byte of every name and value percent-encoded) read back to the
//     very same names and values in the same order;
//   - readApiOptions, with the parameters of GET /api/passes and of GET /api/map.svg (the
//     routes of answerQuery), either refuses the query with status 400 or 422 and a
//     one-line message, or gives a request the search can take: real calendar days from
//     1997 on, the start not after the stop and at most the days limit apart, latitude
//     -90 .. 90, longitude -360 .. 360, radius 0 .. 800 km, none NaN;
//   - resolveStaticFile, for the target's path, names nothing or a regular file whose real
//     path lies inside the page's directory (a scratch directory holding index.html, a
//     subdirectory and a link that points out of it).
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "serve.h"

namespace {

constexpr int kMaxDays = 366;

// The parameters of the two query routes, as answerQuery declares them.
const RouteParams kPassesRoute = {
    {"start", "stop", "lat", "lon", "radius", "band", "format", "tz"}, {"band"}, {}};
const RouteParams kMapRoute = {{"start", "stop", "lat", "lon", "radius", "band", "figure", "cell"},
                               {"band"},
                               {{"figure", "map-figure"}}};

std::string percentEncoded(const std::string &text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

bool validDate(const std::optional<date::year_month_day> &d) {
  return d && d->ok() && static_cast<int>(d->year()) >= 1997 && static_cast<int>(d->year()) <= 9999;
}

// The page's directory: index.html, sub/page.js, and a link out of it.
const std::string &wwwRoot() {
  static const std::string root = [] {
    const std::string dir = kova_fuzz::scratchDir() + "/www";
    mkdir(dir.c_str(), 0700);
    mkdir((dir + "/sub").c_str(), 0700);
    kova_fuzz::writeFile(dir + "/index.html", "<html></html>", 13);
    kova_fuzz::writeFile(dir + "/sub/page.js", "//", 2);
    symlink("/etc", (dir + "/out").c_str());
    char real[PATH_MAX];
    FUZZ_CHECK(realpath(dir.c_str(), real) != nullptr);
    return std::string(real);
  }();
  return root;
}

void checkOptions(const QueryParams &params, const RouteParams &route) {
  kova::PlanRequest request;
  int status = 0;
  std::string error;
  if (!readApiOptions(params, route, {}, kMaxDays, &request, &status, &error)) {
    FUZZ_CHECK(status == 400 || status == 422);
    if (error.find_first_of("\r\n") != std::string::npos) {
      std::fprintf(stderr, "message: %s\n", error.c_str());
    }
    FUZZ_CHECK(!error.empty() && error.find_first_of("\r\n") == std::string::npos);
    return;
  }
  FUZZ_CHECK(validDate(request.start) && validDate(request.stop));
  const long days = daySpan(*request.start, *request.stop);
  FUZZ_CHECK(days >= 1 && days <= kMaxDays);
  FUZZ_CHECK(request.latitude && !std::isnan(*request.latitude) &&
             std::fabs(*request.latitude) <= 90.0f);
  FUZZ_CHECK(request.longitude && !std::isnan(*request.longitude) &&
             std::fabs(*request.longitude) <= 360.0f);
  FUZZ_CHECK(request.radius && !std::isnan(*request.radius) && *request.radius >= 0.0f &&
             *request.radius <= 800.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string target(reinterpret_cast<const char *>(data), size);

  const QueryParams params = parseQueryString(target);
  FUZZ_CHECK(parseQueryString(target) == params);
  std::string query = "?";
  for (const auto &param : params) {
    query += (query.size() > 1 ? "&" : "") + percentEncoded(param.first) + "=" +
             percentEncoded(param.second);
  }
  FUZZ_CHECK(parseQueryString(query) == params);

  checkOptions(params, kPassesRoute);
  checkOptions(params, kMapRoute);

  const std::string path = target.substr(0, target.find('?'));
  const std::string file = resolveStaticFile(wwwRoot(), path);
  if (!file.empty()) {
    FUZZ_CHECK(file.rfind(wwwRoot() + "/", 0) == 0);
    char real[PATH_MAX];
    FUZZ_CHECK(realpath(file.c_str(), real) != nullptr && std::string(real) == file);
    struct stat st;
    FUZZ_CHECK(stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode));
  }
  return 0;
}
