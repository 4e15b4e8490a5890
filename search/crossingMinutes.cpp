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
// Calls:    nothing (the body is kova::detail::crossingMinutesOf, search_inline.h, which the
//           point searcher's loop inlines).
#include "pass_search.h"
#include "search_inline.h"

float crossingMinutes(float relativeLongitude, double *powers) {
  return kova::detail::crossingMinutesOf(static_cast<double>(relativeLongitude), powers);
}
