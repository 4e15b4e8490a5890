// rangeCoverageWarnings: what a run should be told when its dates reach past the data's
// prediction or past the mission's last orbit.
//
// Given:    search     the Search the run was answered by (its tables, leap-second table)
//           stop       the run's stop date
//           lastOrbit  the last orbit the run searched (kova::Result::lastOrbit)
// Returned: (function) zero, one or two warning lines (without a line break or the
//           program's name):
//           - when the range reaches past the prediction table's last orbit N (an orbit
//             above N was searched, or the range ends after orbit N + 1 begins): "the range
//             reaches past the last orbit of the prediction table, N (DATE): the orbits
//             after it are extrapolated from the linear fit of pred_fit.dat";
//           - when it reaches past the mission's last orbit, 100000 (the range ends after
//             orbit 100001 would begin): "the range reaches past the mission's last orbit,
//             100000 (DATE): the search ends there, and no pass after DATE is listed".
//           DATE is the UTC date (YYYY-MM-DD) of that orbit's time in the data.
// Notes:    The range ends at the end of the stop date (its 24:00 UTC, 86400 s after its
//           00:00 UTC). Orbit times come from the tables the search read (an orbit beyond the
//           table from the fit), so the dates follow the data in use. A table that lists
//           every orbit of the mission gives no table warning, nor does one without a row of
//           the mission (every orbit then comes from the fit, as the data say). Nothing is
//           said when the tables or the leap-second table cannot be used (the search has
//           said so).
// Calls:    kova::Search::lastTableOrbit, kova::Search::orbitTime,
//           kova::LeapSecondTable::utcToTai, kova::LeapSecondTable::taiToUtc.
#include <cmath>
#include <cstdio>

#include "mission.h"
#include "plan.h"
#include "qtk_time.h"

namespace kova {

namespace {

constexpr double kSecondsPerDay = 86400.0;

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

// The UTC date of an instant, or "" when it does not convert.
std::string utcDate(const kova::LeapSecondTable &table, double tai) {
  char text[64] = {};
  if (std::isnan(tai) || !converted(table.taiToUtc(tai, text))) return "";
  return std::string(text, 10);
}

}  // namespace

std::vector<std::string> rangeCoverageWarnings(const kova::Search &search,
                                               const date::year_month_day &stop, int lastOrbit) {
  std::vector<std::string> warnings;
  const kova::LeapSecondTable &leap = search.leapSeconds();
  char stopText[64];
  std::snprintf(stopText, sizeof stopText, "%sT00:00:00.000000Z", isoDateText(stop).c_str());
  TaiSeconds stopDay = 0.0;
  if (!converted(leap.utcToTai(stopText, &stopDay))) return warnings;
  const double rangeEnd = stopDay + kSecondsPerDay;

  // Past orbit N: an orbit above it was searched, or the range goes on after it ends.
  const auto reachesPast = [&](int orbit) {
    const double next = search.orbitTime(orbit + 1);
    return lastOrbit > orbit || (!std::isnan(next) && rangeEnd > next);
  };

  const int lastTable = search.lastTableOrbit();
  if (lastTable >= kova::mission::kFirstOrbit && lastTable < kova::mission::kLastOrbit &&
      reachesPast(lastTable)) {
    const std::string date = utcDate(leap, search.orbitTime(lastTable));
    if (!date.empty()) {
      warnings.push_back("the range reaches past the last orbit of the prediction table, " +
                         std::to_string(lastTable) + " (" + date +
                         "): the orbits after it are extrapolated from the linear fit of "
                         "pred_fit.dat");
    }
  }
  const int lastMission = kova::mission::kLastOrbit;
  if (reachesPast(lastMission)) {
    const std::string date = utcDate(leap, search.orbitTime(lastMission));
    if (!date.empty()) {
      warnings.push_back("the range reaches past the mission's last orbit, " +
                         std::to_string(lastMission) + " (" + date +
                         "): the search ends there, and no pass after " + date + " is listed");
    }
  }
  return warnings;
}

}  // namespace kova
