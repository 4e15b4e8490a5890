// UtcClock: whether instants fall in the daylight hours of the UTC clock, for many instants,
// as the text of each would say.
//
// Given:    UtcClock(leaps)     the leap-second table the texts are written with
//           daylight(instant)   an instant, TaiSeconds
// Returned: daylight: 1 when the UTC text of the instant, cut at the second, lies in
//           06:00:00 .. 17:59:59; 0 when not; -1 when the table cannot convert the instant
// Notes:    Between two changes of TAI-UTC, UTC seconds since 1993-01-01T00:00:00 UTC are the
//           TaiSeconds less a constant N (the leap seconds since then), and the clock is
//           their remainder by 86400. The first instant of such a span is converted exactly
//           (taiToUtcJd: N from its Julian date) and the span's dates are taken from the
//           table's entry (lookup: when it took effect, when the next one does); later
//           instants of the span, kept a day clear of either end, are read from N directly:
//           the whole second of the day in integer arithmetic, its fraction only for the
//           close calls.
//           Any instant outside a kept span, a span whose N is not a whole number of seconds
//           (TAI-UTC drifting, before 1972), and any clock within 10 ms of 06:00:00 or
//           18:00:00 are decided by the text itself (taiToUtc), so that its rounding to the
//           microsecond decides them as it would in the text: the answer is always the
//           text's.
// Calls:    LeapSecondTable::taiToUtcJd, LeapSecondTable::lookup, LeapSecondTable::taiToUtc.
#include <cmath>
#include <cstdint>

#include "plan.h"
#include "utc_clock.h"

namespace kova {

namespace {

constexpr double kEpochDay = 2448988.5;  // Julian date of 1993-01-01T00:00:00 UTC
constexpr double kSecondsPerDay = 86400.0;
constexpr std::int64_t kWholeSecondsPerDay = 86400;
constexpr std::int64_t kMorningSecond = 6 * 3600;   // 06:00:00, s of the day
constexpr std::int64_t kEveningSecond = 18 * 3600;  // 18:00:00
constexpr double kCloseCall = 0.01;                 // s: within this of a limit, the text decides
constexpr double kWholeSecond = 1e-6;               // s: N within this of a whole number is whole
constexpr double kSpanMargin = kSecondsPerDay;

bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

}  // namespace

UtcClock::UtcClock(const kova::LeapSecondTable &leaps) : leaps_(leaps) {}

int UtcClock::byText(double instant) const {
  char text[64] = {};
  if (!converted(leaps_.taiToUtc(instant, text))) return -1;
  const std::string clock(text + 11, 8);
  return clock >= "06:00:00" && clock < "18:00:00" ? 1 : 0;
}

int UtcClock::daylight(double instant) {
  // The span of the last instant first: instants mostly come in time order.
  const std::size_t count = count_;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = k == 0 ? last_ : k - 1 < last_ ? k - 1 : k;
    const Span &s = spans_[at];
    const double u = instant - s.leaps;  // UTC seconds since 1993-01-01
    if (u >= s.from && u < s.to && u >= 0.0) {
      last_ = at;
      // The whole UTC second (u is not negative, so cutting toward zero is the floor, and
      // exact) and its second of the day, in integers; its fraction says whether the
      // instant lies within kCloseCall of 06:00:00 or 18:00:00.
      const std::int64_t whole = static_cast<std::int64_t>(u);
      const std::int64_t second = whole % kWholeSecondsPerDay;
      const double fraction = u - static_cast<double>(whole);
      if (((second == kMorningSecond - 1 || second == kEveningSecond - 1) &&
           fraction >= 1.0 - kCloseCall) ||
          ((second == kMorningSecond || second == kEveningSecond) && fraction <= kCloseCall)) {
        return byText(instant);
      }
      return second >= kMorningSecond && second < kEveningSecond ? 1 : 0;
    }
  }
  // A new span: learn it from this instant, which the text decides.
  JulianDatePair utc;
  const int status = leaps_.taiToUtcJd(instant, utc);
  if (converted(status) && count_ < kMaxSpans) {
    double taiMinusUtc = 0.0, lastChange = 0.0, nextChange = 0.0;
    char word[16] = {};
    if (leaps_.lookup(utc, &taiMinusUtc, &lastChange, &nextChange, word) == TIME_OK) {
      const double u = ((utc[0] - kEpochDay) + utc[1]) * kSecondsPerDay;
      const double n = instant - u;
      if (std::fabs(n - std::round(n)) <= kWholeSecond) {
        Span s;
        s.leaps = std::round(n);
        s.from = (lastChange - kEpochDay) * kSecondsPerDay + kSpanMargin;
        s.to = (nextChange - kEpochDay) * kSecondsPerDay - kSpanMargin;
        if (s.from < s.to) spans_[count_++] = s;
      }
    }
  }
  return byText(instant);
}

}  // namespace kova
