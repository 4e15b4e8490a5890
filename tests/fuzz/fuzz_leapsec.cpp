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
// Then the conversions that use the table, at a few instants from 1961 to 2100:
//   - QTK_TD_UTCtoTAI of valid text returns TIME_OK, TIME_PREDICTED_LEAPS or TIME_FAILED
//     and writes the seconds only on success;
//   - QTK_TD_TAItoUTC returns TIME_OK, TIME_PREDICTED_LEAPS or TIME_FAILED, and on success
//     writes exactly a 27-character text into its 28 bytes, form A text that the check
//     accepts for any year from 0000 on;
//   - QTK_TD_TAItoUTCjd returns one of its four statuses. Its pair is not checked for
//     normal form: the file may hold any TAI-UTC (a step of several seconds, a value of
//     days, nan), and the conversion corrects the first estimate by one day and one leap
//     second at most, as it is meant to for real tables; QTK_TD_TAItoUTC, which
//     normalises the pair before printing, is checked instead.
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

const char *const kTexts[] = {
    "1961-01-01T00:00:00Z",     "1968-01-31T23:59:59.95Z", "1972-01-01T00:00:00Z",
    "1998-12-31T23:59:60.5Z",   "1998-365T23:59:60.5Z",    "2011-11-15T00:00:00.000000Z",
    "2016-12-31T23:59:59.999Z", "2100-01-01T00:00:00Z",
};

const TaiSeconds kSeconds[] = {
    -1009843200.0, -100.0, 0.0, 189302404.5, 189302406.0, 600000000.25, 3408134400.0,
};

void convert() {
  for (const char *text : kTexts) {
    TaiSeconds tai = kUnwritten;
    const int status = QTK_TD_UTCtoTAI(text, &tai);
    FUZZ_CHECK(status == TIME_OK || status == TIME_PREDICTED_LEAPS || status == TIME_FAILED);
    FUZZ_CHECK(status != TIME_FAILED || tai == kUnwritten);
  }
  for (const TaiSeconds tai : kSeconds) {
    char *text = new char[28];
    std::memset(text, kUnwrittenByte, 28);
    const int status = QTK_TD_TAItoUTC(tai, text);
    FUZZ_CHECK(status == TIME_OK || status == TIME_PREDICTED_LEAPS || status == TIME_FAILED);
    if (status != TIME_FAILED) {
      FUZZ_CHECK(text[27] == '\0' && strnlen(text, 28) == 27);
      // A year before 0 (a table holding TAI-UTC of centuries) is printed with its sign,
      // "-886-11-05T...", which fits the 28 bytes but is no longer form A.
      FUZZ_CHECK(text[0] == '-' || QTK_TD_timeCheck(text) == TIME_OK);
    }
    delete[] text;

    JulianDatePair utc = {kUnwritten, kUnwritten};
    const int toJd = QTK_TD_TAItoUTCjd(tai, utc);
    FUZZ_CHECK(toJd == TIME_OK || toJd == TIME_IN_LEAP_SECOND || toJd == TIME_PREDICTED_LEAPS ||
               toJd == TIME_FAILED);
  }
}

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
  convert();
  return 0;
}
