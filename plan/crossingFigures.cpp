// crossingFigures: the revisit figures of a point from its crossings alone, without the
// texts of every pass.
//
// Given:    leaps      the leap-second table the search converts with
//           longitude  the point's longitude as searched, degrees (single precision)
//           crossings  the point's passes: segment and crossing instant (TaiSeconds), in
//                      orbit order
//           scratch    a buffer to reuse from call to call (may be null)
// Returned: *figures   exactly revisitFigures' figures for the same passes with their texts
//                      (passRecord)
//           (function) true; false when the table cannot convert an instant
// Notes:    revisitFigures reads the local mean solar time from the pass's text: the UTC
//           clock of kova::localMeanSolarTai of the crossing, plus half a second, cut to the
//           second. Here the same instant's clock is judged by UtcClock, which gives the
//           text's answer without writing the text of every pass; the first and last
//           crossings' texts are written as passRecord writes them, and the gaps are
//           gapHours' of the same instants.
//           Calls: kova::localMeanSolarTai, UtcClock, isoUtcFromTai, setGapFigures.
#include <cmath>
#include "plan.h"
#include "utc_clock.h"

namespace kova {

namespace {

constexpr double kRoundToSecond = 0.5;  // s

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

bool isoText(const kova::LeapSecondTable &leaps, double tai, std::string *text) {
  return converted(isoUtcFromTai(leaps, tai, text));
}

}  // namespace

bool crossingFigures(const kova::LeapSecondTable &leaps, float longitude,
                     const std::vector<kova::Crossing> &crossings, RevisitFigures *figures,
                     std::vector<double> *scratch) {
  RevisitFigures f;
  f.passes = static_cast<int>(crossings.size());
  if (crossings.empty()) {
    *figures = f;
    return true;
  }
  UtcClock clock(leaps);
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<double> own;
  std::vector<double> &instants = scratch != nullptr ? *scratch : own;
  instants.clear();
  instants.reserve(crossings.size());
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const kova::Crossing &c = crossings[i];
    if (c.segment == kova::Segment::kAscending) {
      ++f.ascending;
    } else {
      ++f.descending;
    }
    const int day =
        clock.daylight(kova::localMeanSolarTai(longitude, c.crossingTai) + kRoundToSecond);
    if (day < 0) return false;
    f.dayPasses += day;
    if (c.crossingTai < crossings[first].crossingTai) first = i;
    if (c.crossingTai > crossings[last].crossingTai) last = i;
    instants.push_back(c.crossingTai);
  }
  if (!isoText(leaps, crossings[first].crossingTai, &f.firstUtc) ||
      !isoText(leaps, crossings[last].crossingTai, &f.lastUtc)) {
    return false;
  }
  setGapFigures(&instants, &f);
  *figures = f;
  return true;
}

}  // namespace kova
