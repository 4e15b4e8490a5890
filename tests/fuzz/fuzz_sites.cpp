// fuzz_sites: the sites file of overflights --sites (parseSitesCsv), in process.
//
// The input's first byte chooses whether --radius is given (its lowest bit: then 300 km);
// the rest is the whole file. Properties:
//   - parseSitesCsv returns false with a one-line error (not empty, no line break) and the
//     sites untouched, or true with at least one site;
//   - every site read has a name (not empty), latitude -90 .. 90, longitude -360 .. 360, a
//     radius 0 .. 800 km, none NaN, and begins on a later line than the one before;
//   - the sites written back as a sites file (the name as CSV writes it, quoted when it
//     holds a comma, a quote or a line break; the numbers as their shortest text; every
//     radius in its own column) read back to exactly the same names and values: the
//     quoting of the writers and the reading of the file agree;
//   - the same bytes read twice give the same answer.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "planner.h"
#include "sites.h"

namespace {

constexpr float kDefaultRadius = 300.0f;

bool sameBits(float a, float b) { return std::signbit(a) == std::signbit(b) && a == b; }

bool sameSites(const std::vector<Site> &a, const std::vector<Site> &b, bool compareLines) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (a[k].name != b[k].name || !sameBits(a[k].latitude, b[k].latitude) ||
        !sameBits(a[k].longitude, b[k].longitude) || !sameBits(a[k].radius, b[k].radius) ||
        (compareLines && a[k].line != b[k].line)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const bool haveRadius = (data[0] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

  const Site marker{"untouched", 1.0f, 2.0f, 3.0f, 4};
  std::vector<Site> sites = {marker};
  std::string error;
  const bool ok = parseSitesCsv(bytes, haveRadius, kDefaultRadius, &sites, &error);

  std::vector<Site> again = {marker};
  std::string againError;
  FUZZ_CHECK(parseSitesCsv(bytes, haveRadius, kDefaultRadius, &again, &againError) == ok);
  FUZZ_CHECK(againError == error && sameSites(again, sites, true));

  if (!ok) {
    if (error.find_first_of("\r\n") != std::string::npos) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
    }
    FUZZ_CHECK(!error.empty() && error.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(sameSites(sites, {marker}, true));
    return 0;
  }
  FUZZ_CHECK(!sites.empty());
  int previousLine = 0;
  std::size_t longestName = 0;
  for (const Site &site : sites) {
    FUZZ_CHECK(!site.name.empty());
    FUZZ_CHECK(!std::isnan(site.latitude) && std::fabs(site.latitude) <= 90.0f);
    FUZZ_CHECK(!std::isnan(site.longitude) && std::fabs(site.longitude) <= 360.0f);
    FUZZ_CHECK(!std::isnan(site.radius) && site.radius >= 0.0f && site.radius <= 800.0f);
    FUZZ_CHECK(site.line > previousLine);
    previousLine = site.line;
    if (site.name.size() > longestName) longestName = site.name.size();
  }

  // Written back: one physical line per site unless a name holds a line break; a name so
  // long that its quoted form could pass the line limit is left out of this check.
  if (longestName > kMaxSitesLineBytes / 2 - 64) return 0;
  std::string file = "name,lat,lon,radius_km\r\n";
  for (const Site &site : sites) {
    file += csvQuoted(site.name) + "," + shortestReal(site.latitude) + "," +
            shortestReal(site.longitude) + "," + shortestReal(site.radius) + "\r\n";
  }
  std::vector<Site> back;
  std::string backError;
  const bool backOk = parseSitesCsv(file, false, 0.0f, &back, &backError);
  if (!backOk) std::fprintf(stderr, "read back: %s\n", backError.c_str());
  FUZZ_CHECK(backOk);
  FUZZ_CHECK(sameSites(back, sites, false));
  return 0;
}
