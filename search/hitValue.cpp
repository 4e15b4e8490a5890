// hitValue: whether a swath of one step covers the point, on which segment.
//
// Given:    row        one row of the step table (widened limits, degrees)
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees, -180 .. 180
// Returned: (value)    0 no cover; +1 when L lies strictly between the ascending limits or
//                      above the ascending wrap; +2 likewise for the descending limits: so 1
//                      ascending, 2 descending, 3 both
// Notes:    Every comparison is strict and made in single precision. A wrap is the lower
//           limit of the part of an interval that crossed +180 and came back at -180: any L
//           above it covers as well. The body is kova::detail::hitValueAt (search_inline.h),
//           which the library's loops over orbits inline.
#include "pass_search.h"
#include "search_inline.h"

int hitValue(const StepRow &row, float lonMaxLat) {
  return kova::detail::hitValueAt(row, lonMaxLat);
}
