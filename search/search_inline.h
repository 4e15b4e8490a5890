// search_inline.h: the hit test and the crossing's arithmetic as inline functions, for the
// library's own loops over orbits (narrowestCoveringStep, the point searcher). The routines
// hitValue, relativeLongitude and crossingMinutes are these functions; passCrossing is
// crossingAt's arithmetic over the two routines. One body each, so that a loop that inlines
// them gives the routines' values to the bit (the whole build compiles without contraction
// into fused multiply-adds, and vectorised additions and multiplications round as scalar
// ones do).
//
// Internal to the search library: not installed.
#ifndef KOVA_SEARCH_INLINE_H
#define KOVA_SEARCH_INLINE_H

#include <cstdint>
#include <cstring>

#include "pass_search.h"

namespace kova::detail {

// hitValue (see hitValue.cpp): 0, or 1 ascending + 2 descending.
inline int hitValueAt(const StepRow &row, float lonMaxLat) {
  int hit = 0;
  if ((lonMaxLat > row.ascLower && lonMaxLat < row.ascUpper) || lonMaxLat > row.ascWrap) {
    hit += 1;
  }
  if ((lonMaxLat > row.descLower && lonMaxLat < row.descUpper) || lonMaxLat > row.descWrap) {
    hit += 2;
  }
  return hit;
}

// value + (condition ? amount : -0.0f), the addend chosen by its bits: the value of adding
// amount under a branch, to the bit (x + -0.0 is x for every x, -0.0 included), with neither a
// branch nor an addition made only on one side of one. Either of those keeps the compiler
// from vectorising a loop over orbits (it may not move a floating-point operation that can
// raise an exception out of its branch); this form it vectorises.
inline float addWhen(bool condition, float value, float amount) {
  constexpr float kNothing = -0.0f;
  std::uint32_t amountBits;
  std::uint32_t nothingBits;
  std::memcpy(&amountBits, &amount, sizeof amountBits);
  std::memcpy(&nothingBits, &kNothing, sizeof nothingBits);
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(condition);
  const std::uint32_t bits = (amountBits & mask) | (nothingBits & ~mask);
  float addend;
  std::memcpy(&addend, &bits, sizeof addend);
  return value + addend;
}

// relativeLongitude (see relativeLongitude.cpp): 360 added below -180, then subtracted above
// 180 (as -360 added, which is the same operation).
inline float relativeLongitudeOf(float longitude, float lonMaxLat) {
  const float difference = longitude - lonMaxLat;
  const float raised = addWhen(difference < -180.0f, difference, 360.0f);
  return addWhen(raised > 180.0f, raised, -360.0f);
}

// The crossing-time polynomial's coefficients (see crossingMinutes.cpp).
inline constexpr double kCrossingC0 = 45.629448;
inline constexpr double kCrossingC1 = 0.21451856;
inline constexpr double kCrossingC2 = 5.0650895e-07;
inline constexpr double kCrossingC3 = 1.2383787e-05;
inline constexpr double kCrossingC4 = -4.0865755e-11;
inline constexpr double kCrossingC5 = -7.3389854e-10;
inline constexpr double kCrossingC6 = 2.0367898e-15;
inline constexpr double kCrossingC7 = 1.6112063e-14;
inline constexpr double kCrossingC8 = -4.0260075e-20;
inline constexpr double kCrossingC9 = -1.1008788e-19;

// crossingMinutes (see crossingMinutes.cpp) with x given widened, and its powers returned
// when powers is not null.
inline float crossingMinutesOf(double xrlon, double *powers) {
  const double xrlon2 = xrlon * xrlon;
  const double xrlon3 = xrlon * xrlon2;
  const double xrlon4 = xrlon * xrlon3;
  const double xrlon5 = xrlon * xrlon4;
  const double xrlon6 = xrlon * xrlon5;
  const double xrlon7 = xrlon * xrlon6;
  const double xrlon8 = xrlon * xrlon7;
  const double xrlon9 = xrlon * xrlon8;

  double s = xrlon * kCrossingC1;
  s = s + kCrossingC0;
  s = s + kCrossingC2 * xrlon2;
  s = s + kCrossingC3 * xrlon3;
  s = s + kCrossingC4 * xrlon4;
  s = s + kCrossingC5 * xrlon5;
  s = s + kCrossingC6 * xrlon6;
  s = s + kCrossingC7 * xrlon7;
  s = s + kCrossingC8 * xrlon8;
  s = kCrossingC9 * xrlon9 + s;

  if (powers != nullptr) {
    const double all[9] = {xrlon, xrlon2, xrlon3, xrlon4, xrlon5, xrlon6, xrlon7, xrlon8, xrlon9};
    for (int i = 0; i < 9; ++i) powers[i] = all[i];
  }
  return static_cast<float>(s);
}

// passCrossing (see passCrossing.cpp): T + 60 * minutes, TaiSeconds.
inline double crossingAt(float longitude, float lonMaxLat, double orbitTime) {
  const float relative = relativeLongitudeOf(longitude, lonMaxLat);
  const float minutes = crossingMinutesOf(static_cast<double>(relative), nullptr);
  return static_cast<double>(minutes) * 60.0 + orbitTime;
}

}  // namespace kova::detail

#endif  // KOVA_SEARCH_INLINE_H
