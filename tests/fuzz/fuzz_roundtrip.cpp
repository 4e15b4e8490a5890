// fuzz_roundtrip: numeric round trips through UTC text and the spacecraft clock.
//
// The input's first 8 bytes (little-endian, zero-padded) give the two clock words, the
// next 8 an instant in TaiSeconds spread over the clock's range, the next 8 an instant
// spread over 1961-01-01 .. 2100-12-31 UTC. The shipped leap-second table is used.
// Properties:
//   - TaiSeconds to UTC text and back agree to the microsecond, outside leap seconds and
//     the two seconds around each change of the table (where TAI-UTC steps by fractions of
//     a second before 1972, some UTC texts do not exist or exist twice);
//   - words to TaiSeconds and back give the same words whenever the double holds the
//     instant exactly (seconds word below 2^21), and otherwise a clock within the rounding
//     of the double and of the 2^-32 s fraction unit;
//   - the eight-byte form, most significant byte first, gives the same TaiSeconds as the
//     words;
//   - TaiSeconds to words and back agree within half a fraction unit and the double's
//     rounding; instants outside 0 .. 2^32 s are refused and leave the clock untouched;
//   - clock words to UTC text and back to words agree to the microsecond (up to 2100, under
//     the same exclusions).
#include <cmath>
#include <cstdint>
#include <cstring>

#include <cstdlib>

#include "fuzz_support.h"
#include "qtk_time.h"

namespace {

TaiSeconds gFirst = 0.0;  // 1961-01-01T00:00:00 UTC
TaiSeconds gLast = 0.0;   // 2100-12-31T23:59:59 UTC

// Is the UTC instant of `tai` at least two seconds away from every change of TAI-UTC, and
// is the text not a leap second? Then text and seconds map one to one.
bool clearOfTableChanges(TaiSeconds tai, const char *text) {
  if (text[17] == '6') {
    return false;  // second 60
  }
  JulianDatePair utc;
  const int status = QTK_TD_TAItoUTCjd(tai, utc);
  FUZZ_CHECK(status == TIME_OK || status == TIME_PREDICTED_LEAPS || status == TIME_IN_LEAP_SECOND);
  double delta = 0.0;
  double last = 0.0;
  double next = 0.0;
  char word[10];
  FUZZ_CHECK(QTK_TD_LeapSec(utc, &delta, &last, &next, word) == TIME_OK);
  const double j = utc[0] + utc[1];
  const double margin = 2.0 / 86400.0;
  return std::fabs(j - last) > margin && std::fabs(next - j) > margin;
}

// UTC text of `tai` and back; checks the statuses and returns the seconds read back, or
// NAN when the instant is too close to a change of the table to compare.
double throughText(TaiSeconds tai) {
  char *text = new char[28];
  const int toText = QTK_TD_TAItoUTC(tai, text);
  FUZZ_CHECK(toText == TIME_OK || toText == TIME_PREDICTED_LEAPS);
  FUZZ_CHECK(strnlen(text, 28) == 27);
  double back = NAN;
  if (clearOfTableChanges(tai, text)) {
    TaiSeconds t = NAN;
    const int toTai = QTK_TD_UTCtoTAI(text, &t);
    FUZZ_CHECK(toTai == TIME_OK || toTai == TIME_PREDICTED_LEAPS);
    back = t;
  }
  delete[] text;
  return back;
}

constexpr double kTwo32 = 4294967296.0;

uint64_t takeLittleEndian(const uint8_t *data, size_t size, size_t offset) {
  uint64_t value = 0;
  for (size_t k = 0; k < 8; ++k) {
    const uint64_t byte = offset + k < size ? data[offset + k] : 0;
    value |= byte << (8 * k);
  }
  return value;
}

double clockValue(const SpacecraftClock clock) {
  return static_cast<double>(clock[0]) + static_cast<double>(clock[1]) / kTwo32;
}

// The rounding of a double near `t`: one unit in the last place.
double ulpAt(double t) { return std::nextafter(std::fabs(t), INFINITY) - std::fabs(t); }

double unitInterval(uint64_t bits) {
  return static_cast<double>(bits >> 11) / 9007199254740992.0;  // [0, 1)
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setenv("NDCFILES", KOVA_SOURCE_DIR "/data", 1);
  FUZZ_CHECK(QTK_TD_UTCtoTAI("1961-01-01T00:00:00Z", &gFirst) == TIME_OK);
  FUZZ_CHECK(QTK_TD_UTCtoTAI("2100-12-31T23:59:59Z", &gLast) == TIME_OK);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const uint64_t wordBits = takeLittleEndian(data, size, 0);
  const uint64_t instantBits = takeLittleEndian(data, size, 8);
  const uint64_t utcBits = takeLittleEndian(data, size, 16);

  // ---- TaiSeconds -> UTC text -> TaiSeconds, 1961 .. 2100.
  const TaiSeconds instant1961 = gFirst + unitInterval(utcBits) * (gLast - gFirst);
  const double readBack = throughText(instant1961);
  FUZZ_CHECK(std::isnan(readBack) || std::fabs(readBack - instant1961) <= 1e-6);

  // ---- Words -> TaiSeconds -> words.
  const SpacecraftClock words = {static_cast<uint32_t>(wordBits),
                                 static_cast<uint32_t>(wordBits >> 32)};
  TaiSeconds fromWords = -1.0;
  FUZZ_CHECK(QTK_TD_SCtoTAI(words, &fromWords) == TIME_OK);
  FUZZ_CHECK(std::fabs(fromWords - clockValue(words)) <= ulpAt(fromWords));

  SpacecraftClockBytes bytes;
  for (int k = 0; k < 4; ++k) {
    bytes[k] = static_cast<unsigned char>(words[0] >> (24 - 8 * k));
    bytes[4 + k] = static_cast<unsigned char>(words[1] >> (24 - 8 * k));
  }
  TaiSeconds fromBytes = -1.0;
  FUZZ_CHECK(QTK_TD_KOVAtoTAI(bytes, &fromBytes) == TIME_OK);
  FUZZ_CHECK(std::memcmp(&fromBytes, &fromWords, sizeof fromWords) == 0);

  SpacecraftClock again = {0xDEADBEEFu, 0xDEADBEEFu};
  const int back = QTK_TD_TAItoKOVA(fromWords, again);
  if (fromWords < kTwo32) {
    FUZZ_CHECK(back == TIME_OK);
    if (words[0] < (1u << 21)) {
      FUZZ_CHECK(again[0] == words[0] && again[1] == words[1]);
    } else {
      FUZZ_CHECK(std::fabs(clockValue(again) - clockValue(words)) <=
                 0.5 / kTwo32 + 2.0 * ulpAt(fromWords));
    }
  } else {
    // Only the very top of the clock rounds up to 2^32 s as a double.
    FUZZ_CHECK(back == TIME_OUT_OF_CLOCK_RANGE);
    FUZZ_CHECK(again[0] == 0xDEADBEEFu && again[1] == 0xDEADBEEFu);
  }

  // ---- TaiSeconds -> words -> TaiSeconds, over a little more than the clock's range so
  // that both ends of it are crossed.
  const double unit = unitInterval(instantBits);
  const double instant = -1000.0 + unit * (kTwo32 + 2000.0);
  SpacecraftClock clock = {0xDEADBEEFu, 0xDEADBEEFu};
  const int status = QTK_TD_TAItoKOVA(instant, clock);
  if (instant >= 0.0 && instant < kTwo32) {
    FUZZ_CHECK(status == TIME_OK);
    TaiSeconds t = -1.0;
    FUZZ_CHECK(QTK_TD_SCtoTAI(clock, &t) == TIME_OK);
    FUZZ_CHECK(std::fabs(t - instant) <= 0.5 / kTwo32 + 2.0 * ulpAt(instant));
  } else {
    FUZZ_CHECK(status == TIME_OUT_OF_CLOCK_RANGE);
    FUZZ_CHECK(clock[0] == 0xDEADBEEFu && clock[1] == 0xDEADBEEFu);
  }

  // ---- Clock words -> UTC text -> clock words, up to 2100.
  if (fromWords <= gLast) {
    char *text = new char[28];
    const int toText = QTK_TD_KOVAtoUTC(words, text);
    FUZZ_CHECK(toText == TIME_OK || toText == TIME_PREDICTED_LEAPS);
    if (clearOfTableChanges(fromWords, text)) {
      SpacecraftClock fromText = {0xDEADBEEFu, 0xDEADBEEFu};
      const int toClock = QTK_TD_UTCtoKOVA(text, fromText);
      FUZZ_CHECK(toClock == TIME_OK || toClock == TIME_PREDICTED_LEAPS ||
                 (toClock == TIME_OUT_OF_CLOCK_RANGE && fromWords < 1e-6));
      if (toClock != TIME_OUT_OF_CLOCK_RANGE) {
        FUZZ_CHECK(std::fabs(clockValue(fromText) - fromWords) <= 1e-6);
      }
    }
    delete[] text;
  }
  return 0;
}
