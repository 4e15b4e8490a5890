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
//           The polynomial itself is the search library's crossingMinutes, which the
//           searches call directly (it keeps no state).
// Calls:    crossingMinutes.
#include "finder.h"
#include "pass_search.h"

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

float timeVSRLon(float relativeLongitude) {
  using namespace polynomial;
  double powers[9];
  time = crossingMinutes(relativeLongitude, powers);
  xrlon = powers[0];
  xrlon2 = powers[1];
  xrlon3 = powers[2];
  xrlon4 = powers[3];
  xrlon5 = powers[4];
  xrlon6 = powers[5];
  xrlon7 = powers[6];
  xrlon8 = powers[7];
  xrlon9 = powers[8];
  return time;
}
