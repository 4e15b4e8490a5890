// crossingMinutes: minutes from an orbit's time to the instant its ground track reaches a
// longitude given relative to the orbit's maximum-latitude longitude.
//
// Given:    relativeLongitude  degrees, single precision (the searches pass -180 .. 180;
//                              any value is evaluated)
// Returned: (function)         minutes after the orbit's time, single precision
//           powers[0..8]       x and its powers 2..9 (double), when powers is not null
// Statuses: none.
// Notes:    A fixed ninth-degree fit, the same for every orbit. The powers are built by
//           repeated multiplication and the terms summed in rising order, except that the
//           ninth-power term is added on the left at the end; this order is part of the
//           result to the last bit, so each step is its own statement (and contraction
//           into fused multiply-adds is off for the whole build). The sum is double and
//           only the result is rounded to single precision. Nothing is kept between calls.
// Calls:    nothing.
#include "pass_search.h"

namespace {
constexpr double kC0 = 45.629448;
constexpr double kC1 = 0.21451856;
constexpr double kC2 = 5.0650895e-07;
constexpr double kC3 = 1.2383787e-05;
constexpr double kC4 = -4.0865755e-11;
constexpr double kC5 = -7.3389854e-10;
constexpr double kC6 = 2.0367898e-15;
constexpr double kC7 = 1.6112063e-14;
constexpr double kC8 = -4.0260075e-20;
constexpr double kC9 = -1.1008788e-19;
}  // namespace

float crossingMinutes(float relativeLongitude, double *powers) {
  const double xrlon = static_cast<double>(relativeLongitude);
  const double xrlon2 = xrlon * xrlon;
  const double xrlon3 = xrlon * xrlon2;
  const double xrlon4 = xrlon * xrlon3;
  const double xrlon5 = xrlon * xrlon4;
  const double xrlon6 = xrlon * xrlon5;
  const double xrlon7 = xrlon * xrlon6;
  const double xrlon8 = xrlon * xrlon7;
  const double xrlon9 = xrlon * xrlon8;

  double s = xrlon * kC1;
  s = s + kC0;
  s = s + kC2 * xrlon2;
  s = s + kC3 * xrlon3;
  s = s + kC4 * xrlon4;
  s = s + kC5 * xrlon5;
  s = s + kC6 * xrlon6;
  s = s + kC7 * xrlon7;
  s = s + kC8 * xrlon8;
  s = kC9 * xrlon9 + s;

  if (powers != nullptr) {
    const double all[9] = {xrlon, xrlon2, xrlon3, xrlon4, xrlon5, xrlon6, xrlon7, xrlon8, xrlon9};
    for (int i = 0; i < 9; ++i) powers[i] = all[i];
  }
  return static_cast<float>(s);
}
