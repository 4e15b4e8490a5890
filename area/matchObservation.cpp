// matchObservation: the passes of a record's point that cross within a window of its time.
//
// Given:    recordTai      the record's instant, TaiSeconds
//           passes         the passes the point search at the record's place found (the
//                          caller's search, with the record's radius), any order
//           withinMinutes  the half-width of the window, minutes, at least 0
// Returned: *matchups      the passes whose crossing lies within the window, in the order
//                          given, each with its index in `passes` and its offset
//           *error         kBadWindow when withinMinutes is not a finite number at least 0,
//                          kBadHits when the record's instant is not finite
//           (function) true when the window could be applied
// Notes:    1. The window is closed: a pass crossing exactly withinMinutes before or after
//              the record is in it. The test is on seconds, |crossing - record| <=
//              withinMinutes * 60, so that whole minutes are compared exactly.
//           2. offsetMin is crossing minus record, divided by 60: positive for a pass after
//              the record. Both instants are TAI, which is continuous, so a window across a
//              leap second spans the seconds it really spans (23:59:30 to 00:00:30 UTC
//              across one is 61 s).
// Calls:    nothing.
#include <cmath>

#include "area_detail.h"

namespace kova {

bool matchObservation(double recordTai, const std::vector<Crossing> &passes, double withinMinutes,
                      std::vector<Matchup> *matchups, AreaError *error) {
  if (!(std::isfinite(withinMinutes) && withinMinutes >= 0.0)) {
    error->code = AreaErrorCode::kBadWindow;
    error->text = "the window " + area_detail::realText(withinMinutes) +
                  " is not a number of minutes at least 0";
    return false;
  }
  if (!std::isfinite(recordTai)) {
    error->code = AreaErrorCode::kBadHits;
    error->text = "the record's time is not an instant";
    return false;
  }
  const double withinSeconds = withinMinutes * 60.0;
  std::vector<Matchup> out;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const double offsetSeconds = passes[i].crossingTai - recordTai;
    if (std::fabs(offsetSeconds) <= withinSeconds) {
      out.push_back({i, passes[i], offsetSeconds / 60.0});
    }
  }
  *matchups = std::move(out);
  return true;
}

}  // namespace kova
