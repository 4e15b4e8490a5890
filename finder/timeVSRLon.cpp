// timeVSRLon: minutes from an orbit's time to the instant its ground track reaches a
// longitude given relative to the orbit's maximum-latitude longitude.
//
// Given:    relativeLongitude  degrees, single precision: target longitude minus the
//                              orbit's maximum-latitude longitude. The search passes
//                              values normalised into -180..180; any value is evaluated.
// Returned: (function)         minutes after the orbit's time (getLonMaxLatA), single
//                              precision. Negative near -180: the track reaches those
//                              longitudes before the orbit's reference instant.
//           polynomial::xrlon .. xrlon9   x and its powers 2..9 (double), left in place
//           polynomial::time              the result, left in place
// Statuses: none.
// Notes:    A fixed ninth-degree fit, the same for every orbit. The powers are built by
//           repeated multiplication and the terms summed in rising order, except that the
//           ninth-power term is added on the left at the end; this order is part of the
//           result to the last bit, so each step is its own statement (and contraction
//           into fused multiply-adds is off for the whole build). The sum is double and
//           only the stored result is rounded to single precision. The module-level
//           variables are written on every call and are not guarded: one thread only.
// Calls:    nothing.
#include "finder.h"

namespace polynomial {
double xrlon = 0.0;
double xrlon2 = 0.0;
double xrlon3 = 0.0;
double xrlon4 = 0.0;
double xrlon5 = 0.0;
double xrlon6 = 0.0;
double xrlon7 = 0.0;
double xrlon8 = 0.0;
double xrlon9 = 0.0;
float time = 0.0f;
}  // namespace polynomial

namespace {
// Coefficients by power of the relative longitude (degrees); the result is in minutes.
// The constant term is the time from the orbit's reference instant to the crossing of
// the maximum-latitude longitude itself (relative longitude 0).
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

float timeVSRLon(float relativeLongitude) {
  using namespace polynomial;

  xrlon = static_cast<double>(relativeLongitude);
  xrlon2 = xrlon * xrlon;
  xrlon3 = xrlon * xrlon2;
  xrlon4 = xrlon * xrlon3;
  xrlon5 = xrlon * xrlon4;
  xrlon6 = xrlon * xrlon5;
  xrlon7 = xrlon * xrlon6;
  xrlon8 = xrlon * xrlon7;
  xrlon9 = xrlon * xrlon8;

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

  time = static_cast<float>(s);
  return time;
}
