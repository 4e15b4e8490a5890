// fuzz_sites: the sites file reader of overflights on arbitrary file contents.
//
// The input is the whole file. It is read twice: with --radius 300 given, and without one.
// Properties:
//   - parseSitesCsv returns true or false and never leaves the output half written: on
//     false the sites are untouched and the message is one line, beginning "line N"
//     (N at least 1) or saying that the file is empty or has no site;
//   - on true there is at least one site, each within the command line's ranges (latitude
//     -90 .. 90, longitude -360 .. 360, radius 0 .. 800, none NaN), its name not empty,
//     free of NUL bytes and valid UTF-8, its line at least 2 and not before the previous
//     site's;
//   - without --radius the reader succeeds only if every site has its own radius, so it
//     never succeeds where it failed with one, and on success gives the same sites.
//   - the sites read written back as a sites file (each name as the many-point writers
//     write it, csvQuoted: in quotes when it holds a comma, a quote or a line break; the
//     numbers as their shortest text; every radius in its own column) read back to exactly
//     the same names and values, so that the writers' quoting and the reader agree.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats.h"
#include "fuzz_support.h"
#include "mission.h"

namespace {

using kova::csvQuoted;
using kova::shortestReal;
using kova::Site;

#define CHECK(cond)                                          \
  do {                                                       \
    if (!(cond)) kova_fuzz::fail(__FILE__, __LINE__, #cond); \
  } while (0)

bool validUtf8(const std::string &s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

void checkRead(bool ok, const std::vector<Site> &sites, const std::string &error) {
  if (!ok) {
    CHECK(sites.size() == 1 && sites[0].name == "untouched");
    CHECK(!error.empty() && error.find('\n') == std::string::npos);
    const bool named =
        error.rfind("line ", 0) == 0 && error.size() > 5 && error[5] >= '1' && error[5] <= '9';
    CHECK(named || error.rfind("the file is empty", 0) == 0 || error.rfind("no sites", 0) == 0);
    return;
  }
  CHECK(!sites.empty());
  int line = 2;
  for (const Site &s : sites) {
    CHECK(s.latitude >= -90.0f && s.latitude <= 90.0f);
    CHECK(s.longitude >= -360.0f && s.longitude <= 360.0f);
    CHECK(s.radius >= 0.0f && s.radius <= 800.0f);
    CHECK(!s.name.empty() && s.name.find('\0') == std::string::npos && validUtf8(s.name));
    CHECK(s.line >= line);
    line = s.line;
  }
}

bool sameBits(float a, float b) { return std::signbit(a) == std::signbit(b) && a == b; }

void checkWriteBack(const std::vector<Site> &sites) {
  std::size_t longest = 0;
  for (const Site &s : sites) longest = s.name.size() > longest ? s.name.size() : longest;
  // A name whose quoted form could pass the line limit is left out of this check.
  if (longest > kova::mission::kMaxSitesLineBytes / 2 - 64) return;
  std::string file = "name,lat,lon,radius_km\r\n";
  for (const Site &s : sites) {
    file += csvQuoted(s.name) + "," + shortestReal(s.latitude) + "," + shortestReal(s.longitude) +
            "," + shortestReal(s.radius) + "\r\n";
  }
  std::vector<Site> back;
  std::string error;
  const bool ok = kova::parseSitesCsv(file, std::nullopt, &back, &error);
  if (!ok) std::fprintf(stderr, "read back: %s\n", error.c_str());
  CHECK(ok && back.size() == sites.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    CHECK(back[i].name == sites[i].name);
    CHECK(sameBits(back[i].latitude, sites[i].latitude));
    CHECK(sameBits(back[i].longitude, sites[i].longitude));
    CHECK(sameBits(back[i].radius, sites[i].radius));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  std::vector<Site> withRadius = {Site{}};
  withRadius[0].name = "untouched";
  std::string error;
  const bool ok = kova::parseSitesCsv(bytes, 300.0f, &withRadius, &error);
  checkRead(ok, withRadius, error);
  if (ok) checkWriteBack(withRadius);

  std::vector<Site> without = {Site{}};
  without[0].name = "untouched";
  std::string error2;
  const bool ok2 = kova::parseSitesCsv(bytes, std::nullopt, &without, &error2);
  checkRead(ok2, without, error2);
  if (ok2) {
    CHECK(ok && without.size() == withRadius.size());
    for (std::size_t i = 0; i < without.size(); ++i) {
      CHECK(without[i].name == withRadius[i].name && without[i].radius == withRadius[i].radius);
    }
  }
  return 0;
}
