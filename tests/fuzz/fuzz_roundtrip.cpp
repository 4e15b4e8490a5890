// fuzz_roundtrip: numeric round trips through the spacecraft clock.
//
// The input's first 8 bytes (little-endian, zero-padded) give the two clock words, the
// next 8 an instant in TaiSeconds spread over the clock's range. Properties:
//   - words to TaiSeconds and back give the same words whenever the double holds the
//     instant exactly (seconds word below 2^21), and otherwise a clock within the rounding
//     of the double and of the 2^-32 s fraction unit;
//   - the eight-byte form, most significant byte first, gives the same TaiSeconds as the
//     words;
//   - TaiSeconds to words and back agree within half a fraction unit and the double's
//     rounding; instants outside 0 .. 2^32 s are refused and leave the clock untouched.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "qtk_time.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const uint64_t wordBits = takeLittleEndian(data, size, 0);
  const uint64_t instantBits = takeLittleEndian(data, size, 8);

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
  const double unit = static_cast<double>(instantBits >> 11) / 9007199254740992.0;  // [0, 1)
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
  return 0;
}
