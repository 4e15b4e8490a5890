// crossingFigures: the revisit figures of a point from its crossings alone, without the
// texts of every pass.
//
// Given:    leaps      the leap-second table the search converts with
//           longitude  the point's longitude as searched, degrees (single precision)
//           crossings  the point's passes: segment and crossing instant (TaiSeconds), in
//                      orbit order
// Returned: *figures   exactly revisitFigures' figures for the same passes with their texts
//                      (sitePassRecord)
//           (function) true; false when the table cannot convert an instant
// Notes:    revisitFigures reads the local mean solar time from the pass's text: the UTC
//           clock of local = (longitude * 3600) / 15 + crossing, plus half a second, cut to
//           the second (kova::localMeanSolarTai). A pass is in daylight when that text lies in 06:00:00 .. 17:59:59,
//           that is when the clock of local + 0.5 s lies in [06:00:00, 18:00:00). Here the
//           clock is read from the UTC Julian date of that instant (its fraction times 86400
//           s), which is what the text is written from but without writing it; only when it
//           lies within 10 ms of 06:00:00 or 18:00:00, or inside a leap second, is the text
//           written and read as revisitFigures reads it, so that the rounding of the text
//           decides those cases as it does there. The first and last crossings' texts are
//           written as sitePassRecord writes them.
//           Calls: kova::localMeanSolarTai, LeapSecondTable::taiToUtcJd,
//           LeapSecondTable::taiToUtc, gapFigures.
#include <cmath>

#include "sites.h"

namespace {

constexpr double kRoundToSecond = 0.5;  // s
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMorning = 6.0 * 3600.0;   // 06:00:00, s of the day
constexpr double kEvening = 18.0 * 3600.0;  // 18:00:00
constexpr double kCloseCall = 0.01;         // s: within this, the text decides

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

// 1 in daylight, 0 not, -1 when the instant cannot be converted.
int inDaylight(const kova::LeapSecondTable &leaps, double instant) {
  JulianDatePair utc;
  const int status = leaps.taiToUtcJd(instant, utc);
  if (converted(status)) {
    const double second = utc[1] * kSecondsPerDay;
    if (std::fabs(second - kMorning) > kCloseCall && std::fabs(second - kEvening) > kCloseCall) {
      return second >= kMorning && second < kEvening ? 1 : 0;
    }
  } else if (status != TIME_IN_LEAP_SECOND) {
    return -1;
  }
  char text[64] = {};
  if (!converted(leaps.taiToUtc(instant, text))) return -1;
  const std::string clock(text + 11, 8);
  return clock >= "06:00:00" && clock < "18:00:00" ? 1 : 0;
}

bool isoText(const kova::LeapSecondTable &leaps, double tai, std::string *text) {
  return converted(isoUtcFromTai(leaps, tai, text));
}

}  // namespace

bool crossingFigures(const kova::LeapSecondTable &leaps, float longitude,
                     const std::vector<kova::Crossing> &crossings, RevisitFigures *figures) {
  RevisitFigures f;
  f.passes = static_cast<int>(crossings.size());
  if (crossings.empty()) {
    *figures = f;
    return true;
  }
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<double> instants;
  instants.reserve(crossings.size());
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const kova::Crossing &c = crossings[i];
    if (c.segment == kova::Segment::kAscending) {
      ++f.ascending;
    } else {
      ++f.descending;
    }
    const int day =
        inDaylight(leaps, kova::localMeanSolarTai(longitude, c.crossingTai) + kRoundToSecond);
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
  gapFigures(&instants, &f);
  *figures = f;
  return true;
}
