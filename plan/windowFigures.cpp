// windowFigures: the figures of a point's passes over the window itself: the days with a
// pass and the response time.
//
// Given:    leaps      the leap-second table (the Search's), for the crossings' UTC days
//           window     the run's window, [start 00:00 UTC, stop + 1 day 00:00 UTC), TAI
//           crossings  the crossing instants of the point's passes, TaiSeconds, any order
//                      (those outside the window are not counted)
// Returned: *figures   daysWithPass, responseMeanH and responseMaxH (the other figures
//                      untouched)
//           (function) true; false when the table cannot convert an instant or the window
//                      is empty
// Notes:    days_with_pass counts the UTC days of the window holding at least one crossing.
//           With the gaps g_0 = c_1 - start, g_i = c_(i+1) - c_i, g_n = end - c_n (one gap
//           end - start without a pass): response_mean_h = sum g_i^2 / (2 (end - start)) /
//           3600, the mean over every instant of the window of the wait until the next pass
//           (until the window's end after the last pass), and response_max_h = max g_i /
//           3600, the longest wait counting both ends of the window.
// Calls:    kova::daysWithPass, kova::responseFigures.
#include "plan.h"

namespace kova {

bool windowFigures(const kova::LeapSecondTable &leaps, const TaiWindow &window,
                   const std::vector<double> &crossings, RevisitFigures *figures) {
  int days = 0;
  const int status = daysWithPass(leaps, crossings, window, &days);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) return false;
  ResponseFigures response;
  if (!responseFigures(crossings, window, &response)) return false;
  figures->daysWithPass = days;
  figures->responseMeanH = response.meanH;
  figures->responseMaxH = response.maxH;
  return true;
}

}  // namespace kova
