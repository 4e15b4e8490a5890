// Spacecraft clock words and bytes: QTK_TD_TAItoKOVA, QTK_TD_SCtoTAI, QTK_TD_KOVAtoTAI.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "qtk_time.h"

namespace {

// Checks the conversions between TAI seconds held in a double and the spacecraft clock, which is a
// word of whole seconds followed by a word counting units of 2^-32 s. Each test walks a table of
// rows or value pairs and compares with exact equality, because the expected values are exact
// doubles or integers. Outputs are mostly filled beforehand with a value no row expects, so a
// skipped write shows up. The last test chains all three conversions: words to seconds, bytes to
// seconds, and seconds back to words.
struct ToClockRow {
  double tai;
  uint32_t seconds;
  uint32_t units;
};

struct FromWordsRow {
  uint32_t seconds;
  uint32_t units;
  double tai;
};

struct FromBytesRow {
  unsigned char bytes[8];
  double tai;
};

// No row expects this pattern, so finding it after a call proves the word was not written.
constexpr uint32_t kUntouched = 0xDEADBEEFu;

}  // namespace

TEST(TaiToKova, TruncatesTheSecondsAndRoundsTheFractionToTheNearestUnit) {
  const ToClockRow rows[] = {
      {0.0, 0, 0},
      {1.5, 1, 2147483648u},
      {123.25, 123, 1073741824u},
      {4294967295.5, 4294967295u, 2147483648u},
      {189302404.5, 189302404u, 2147483648u},
      {std::ldexp(1.0, -33), 0, 1},                  // half a unit rounds up
      {std::ldexp(1.0, -34), 0, 0},                  // a quarter unit rounds down
      {1.0 - std::ldexp(1.0, -32), 0, 4294967295u},  // the largest fraction word
      {1048575.75, 1048575u, 3221225472u},
      {4294967295.0, 4294967295u, 0},
  };
  for (const ToClockRow &row : rows) {
    SpacecraftClock clock = {kUntouched, kUntouched};
    EXPECT_EQ(QTK_TD_TAItoKOVA(row.tai, clock), TIME_OK) << row.tai;
    EXPECT_EQ(clock[0], row.seconds) << row.tai;
    EXPECT_EQ(clock[1], row.units) << row.tai;
  }
}

// For 1 - 2^-33 the scaled fraction is 4294967295.5, which rounds to 2^32. That does not fit in a
// 32-bit word, so the units must become 0 and the seconds go up by one.
TEST(TaiToKova, CarriesTheSecondWhenTheFractionRoundsUpToAWholeSecond) {
  // Only instants below 2^20 s have room in a double for a fraction this close to 1.
  const ToClockRow rows[] = {
      {1.0 - std::ldexp(1.0, -33), 1, 0},
      {std::nextafter(1.0, 0.0), 1, 0},
      {std::nextafter(2.0, 0.0), 2, 0},
      {1048576.0 - std::ldexp(1.0, -33), 1048576u, 0},  // the last such value below 2^20
      {12345.0 - std::ldexp(1.0, -36), 12345u, 0},
  };
  for (const ToClockRow &row : rows) {
    SpacecraftClock clock = {kUntouched, kUntouched};
    EXPECT_EQ(QTK_TD_TAItoKOVA(row.tai, clock), TIME_OK) << row.tai;
    EXPECT_EQ(clock[0], row.seconds) << std::hexfloat << row.tai;
    EXPECT_EQ(clock[1], row.units) << std::hexfloat << row.tai;
  }
}

TEST(TaiToKova, RefusesInstantsOutsideTheClockRangeAndLeavesTheClockUntouched) {
  // The accepted range is 0 up to but not including 2^32. The tiny negative value would truncate
  // to zero seconds, so the sign has to be tested on the double itself. NaN compares false with
  // everything, so it must not slip through a range test.
  const double rows[] = {
      -0.5,
      -std::numeric_limits<double>::denorm_min(),
      4294967296.0,
      1e300,
      -1e300,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double tai : rows) {
    SpacecraftClock clock = {kUntouched, kUntouched};
    EXPECT_EQ(QTK_TD_TAItoKOVA(tai, clock), TIME_OUT_OF_CLOCK_RANGE) << tai;
    EXPECT_EQ(clock[0], kUntouched) << tai;
    EXPECT_EQ(clock[1], kUntouched) << tai;
  }
}

TEST(ScToTai, AddsTheFractionWordToTheSecondsWordWithoutRangeTest) {
  // The largest pair needs 64 significant bits and a double has 53, so the sum rounds up to 2^32.
  // TAItoKOVA refuses that value, so this pair cannot make the trip back.
  const FromWordsRow rows[] = {
      {0, 0, 0.0},
      {1, 2147483648u, 1.5},
      {123, 1073741824u, 123.25},
      {0, 1, std::ldexp(1.0, -32)},
      {4294967295u, 4294967295u, 4294967296.0},  // rounds to 2^32 in double
      {4294967295u, 0, 4294967295.0},
  };
  for (const FromWordsRow &row : rows) {
    const SpacecraftClock clock = {row.seconds, row.units};
    TaiSeconds tai = -1.0;
    EXPECT_EQ(QTK_TD_SCtoTAI(clock, &tai), TIME_OK);
    EXPECT_EQ(tai, row.tai) << row.seconds << ", " << row.units;
  }
}

TEST(KovaToTai, ReadsBothWordsMostSignificantByteFirst) {
  // Distinct bytes expose a wrong order: 12 34 56 78 must read as 0x12345678 = 305419896.
  const FromBytesRow rows[] = {
      {{0x00, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00}, 1.5},
      {{0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x00, 0x00}, 305419896.0},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.0},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, std::ldexp(1.0, -32)},
      {{0x00, 0x00, 0x00, 0x7B, 0x40, 0x00, 0x00, 0x00}, 123.25},
      {{0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 2147483648.0},  // top bit: unsigned
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 4294967296.0},
  };
  for (const FromBytesRow &row : rows) {
    TaiSeconds tai = -1.0;
    EXPECT_EQ(QTK_TD_KOVAtoTAI(row.bytes, &tai), TIME_OK);
    EXPECT_EQ(tai, row.tai);
  }
}

TEST(SpacecraftClock, WordsSurviveTheTripThroughTaiSecondsWhileADoubleHoldsThem) {
  // Below 2^21 s a double carries all 32 fraction bits, so the trip is exact; the byte
  // form of the same words gives the same seconds.
  const uint32_t seconds[] = {0, 1, 86400, 1048575, 2097151};
  const uint32_t units[] = {0, 1, 2147483647u, 2147483648u, 4294967295u};
  for (uint32_t s : seconds) {
    for (uint32_t u : units) {
      const SpacecraftClock clock = {s, u};
      TaiSeconds fromWords = 0.0;
      QTK_TD_SCtoTAI(clock, &fromWords);
      // Each cast keeps the low eight bits of the shifted word, so 86400 (0x00015180) becomes 00
      // 01 51 80.
      const SpacecraftClockBytes bytes = {
          static_cast<unsigned char>(s >> 24), static_cast<unsigned char>(s >> 16),
          static_cast<unsigned char>(s >> 8),  static_cast<unsigned char>(s),
          static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
          static_cast<unsigned char>(u >> 8),  static_cast<unsigned char>(u)};
      TaiSeconds fromBytes = 0.0;
      QTK_TD_KOVAtoTAI(bytes, &fromBytes);
      EXPECT_EQ(fromBytes, fromWords) << s << ", " << u;
      SpacecraftClock back = {kUntouched, kUntouched};
      // A refused conversion leaves the sentinels in place, so the word comparisons below would
      // mean nothing; hence the assertion that stops the test.
      ASSERT_EQ(QTK_TD_TAItoKOVA(fromWords, back), TIME_OK) << s << ", " << u;
      EXPECT_EQ(back[0], s) << u;
      EXPECT_EQ(back[1], u) << s;
    }
  }
}
