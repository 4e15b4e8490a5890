// timeLeftText: an estimate of a run's time left, for a progress bar.
//
// Given:    elapsed  seconds the run has lasted so far
//           done     the items done (of total)
//           total    the items of the whole run
// Returned: "about 3 s left", "about 4 min left" (under an hour: whole minutes, rounded up),
//           "about 2 h 05 min left"; empty while nothing is done (no rate to go by) and
//           once everything is, and beyond 10^9 s (no estimate worth showing).
// Notes:    The rate is the run's mean so far (elapsed / done), so the estimate settles as
//           the run goes on; seconds are rounded up, so that it never reads "0 s" before the
//           end.
#include <cmath>

#include "map_text.h"
#include "overflights.h"

std::string timeLeftText(double elapsed, std::int64_t done, std::int64_t total) {
  if (done <= 0 || done >= total || !(elapsed >= 0.0)) return std::string();
  const double left = elapsed / static_cast<double>(done) * static_cast<double>(total - done);
  if (!(left < 1.0e9)) return std::string();
  const long seconds = static_cast<long>(std::ceil(left));
  if (seconds < 60) return kova::maptext::format("about %ld s left", seconds < 1 ? 1L : seconds);
  const long minutes = (seconds + 59) / 60;
  if (minutes < 60) return kova::maptext::format("about %ld min left", minutes);
  return kova::maptext::format("about %ld h %02ld min left", minutes / 60, minutes % 60);
}
