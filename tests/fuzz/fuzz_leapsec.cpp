// fuzz_leapsec: the leap-second table reader on arbitrary file contents.
//
// The input is the whole of leapsec.dat, written to a scratch directory that NDCFILES then
// names. Before it is read, a lookup late in the shipped table leaves the cached entry
// position high, so that a short or broken file meets a position beyond its own entries
// (as it would after the file was edited between two lookups). Then lookups at a few
// instants, late, early and late again so that the search walks both ways, must keep these
// properties:
//   - the status is TIME_OK, LEAPSEC_NO_FILE or LEAPSEC_CLOSE_FAILED;
//   - under any status but TIME_OK no output is written;
//   - under TIME_OK the status word is exactly 10 bytes: at most 9 characters and zero
//     bytes to the end, nothing written beyond;
//   - the same lookup made twice in a row gives the same answer, bit for bit (the cached
//     position must not change the result for an unchanged file).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "qtk_time.h"

namespace {

constexpr double kUnwritten = -7777.25;
constexpr unsigned char kUnwrittenByte = 0xA5;
constexpr std::size_t kWordArea = 16;  // 10 bytes may be written; 6 more stay as they were

struct Lookup {
  int status;
  double taiMinusUtc;
  double lastChange;
  double nextChange;
  unsigned char word[kWordArea];
};

Lookup lookup(double dayPart, double fraction) {
  Lookup r;
  r.taiMinusUtc = kUnwritten;
  r.lastChange = kUnwritten;
  r.nextChange = kUnwritten;
  std::memset(r.word, kUnwrittenByte, sizeof r.word);
  const JulianDatePair utc = {dayPart, fraction};
  r.status = QTK_TD_LeapSec(utc, &r.taiMinusUtc, &r.lastChange, &r.nextChange,
                            reinterpret_cast<char *>(r.word));
  FUZZ_CHECK(r.status == TIME_OK || r.status == LEAPSEC_NO_FILE ||
             r.status == LEAPSEC_CLOSE_FAILED);
  for (std::size_t k = 10; k < kWordArea; ++k) {
    FUZZ_CHECK(r.word[k] == kUnwrittenByte);
  }
  if (r.status != TIME_OK) {
    FUZZ_CHECK(r.taiMinusUtc == kUnwritten && r.lastChange == kUnwritten &&
               r.nextChange == kUnwritten);
    for (std::size_t k = 0; k < 10; ++k) {
      FUZZ_CHECK(r.word[k] == kUnwrittenByte);
    }
  } else {
    FUZZ_CHECK(r.word[9] == '\0');
    const std::size_t length = strnlen(reinterpret_cast<const char *>(r.word), 10);
    for (std::size_t k = length; k < 10; ++k) {
      FUZZ_CHECK(r.word[k] == '\0');
    }
  }
  return r;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameAnswer(const Lookup &a, const Lookup &b) {
  return a.status == b.status && sameBits(a.taiMinusUtc, b.taiMinusUtc) &&
         sameBits(a.lastChange, b.lastChange) && sameBits(a.nextChange, b.nextChange) &&
         std::memcmp(a.word, b.word, sizeof a.word) == 0;
}

// UTC instants as {day part, fraction}: before every table, the first entry of the shipped
// one, the second before 1972, 1972, 1999, 2017, 2100, and dates no table holds.
const double kInstants[][2] = {
    {2470000.5, 0.25},                 // 2050, late first
    {2400000.5, 0.0},                  // 1858, before any entry
    {2437300.5, 0.0},                  // 1961-01-01
    {2441316.5, 1.0 - 1.0 / 86400.0},  // 1971-12-31T23:59:59
    {2441317.5, 0.0},                  // 1972-01-01
    {2451179.5, 0.5},                  // 1999-01-01T12:00
    {2457754.5, 0.0},                  // 2017-01-01
    {2488069.5, 0.999},                // 2100-12-31, late again
    {std::numeric_limits<double>::quiet_NaN(), 0.0},
    {std::numeric_limits<double>::infinity(), 0.0},
    {-std::numeric_limits<double>::infinity(), 0.0},
    {0.0, 0.0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string dir = kova_fuzz::scratchDir();
  kova_fuzz::writeFile(dir + "/leapsec.dat", data, size);

  // The shipped table, looked up late: the cached position ends high.
  setenv("NDCFILES", KOVA_SOURCE_DIR "/data", 1);
  FUZZ_CHECK(lookup(2470000.5, 0.0).status == TIME_OK);

  setenv("NDCFILES", dir.c_str(), 1);
  for (const auto &instant : kInstants) {
    const Lookup first = lookup(instant[0], instant[1]);
    const Lookup second = lookup(instant[0], instant[1]);
    FUZZ_CHECK(sameAnswer(first, second));
  }
  return 0;
}
