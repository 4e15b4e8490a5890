// responseFigures: the response time of a window's passes, how long from an instant until
// the next pass, as its mean over the window and its longest value.
//
// Given:    crossings  the passes' crossing instants, TaiSeconds, in any order (those
//                      outside the window are left out)
//           window     the window, [start, end) in TaiSeconds, start < end
// Returned: *figures   meanH and maxH, hours (written on success only)
//           (function) true; false when the window is empty (end <= start) or not finite
// Notes:    1. The wait at an instant t of the window is w(t) = c - t for the first crossing
//              c >= t (0 at a crossing), and end - t after the last crossing: an instant
//              after the last pass waits until the window's end, no longer, since what
//              follows is not known.
//           2. With the crossings c_1 <= ... <= c_n of the window, the gaps are
//                g_0 = c_1 - start, g_i = c_(i+1) - c_i (0 < i < n), g_n = end - c_n
//              (with no crossing, the one gap g_0 = end - start). Within each gap the wait
//              falls linearly from g_i to 0, so its integral there is g_i^2 / 2, and
//                response_mean_h = sum_i g_i^2 / (2 (end - start)) / 3600
//                response_max_h  = max_i g_i / 3600
//              the longest wait counting the window's two ends (the wait from the start to
//              the first pass, from the last pass to the end).
//           3. Evenly spaced passes every g, from the start, give a mean of g / 2 and a
//              maximum of g; no pass gives half the window and the whole window.
//           4. TAI is continuous: a leap second within the window lengthens it by one
//              second, like any other.
// Calls:    crossingInWindow.
#include <algorithm>
#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {
constexpr double kSecondsPerHour = 3600.0;
}  // namespace

bool responseFigures(const std::vector<TaiSeconds> &crossings, const TaiWindow &window,
                     ResponseFigures *figures) {
  if (!std::isfinite(window.start) || !std::isfinite(window.end) || !(window.end > window.start)) {
    return false;
  }
  std::vector<double> t;
  t.reserve(crossings.size());
  for (const TaiSeconds c : crossings) {
    if (crossingInWindow(window, c)) t.push_back(c);
  }
  if (!std::is_sorted(t.begin(), t.end())) std::sort(t.begin(), t.end());
  double squares = 0.0;
  double longest = 0.0;
  double previous = window.start;
  for (const double c : t) {
    const double gap = c - previous;
    squares += gap * gap;
    longest = std::max(longest, gap);
    previous = c;
  }
  const double last = window.end - previous;
  squares += last * last;
  longest = std::max(longest, last);
  figures->meanH = squares / (2.0 * (window.end - window.start)) / kSecondsPerHour;
  figures->maxH = longest / kSecondsPerHour;
  return true;
}

}  // namespace kova
