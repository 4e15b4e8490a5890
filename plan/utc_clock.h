// utc_clock.h: UtcClock, whether instants lie in the daylight hours of their UTC text, read
// without writing the text of each (UtcClock.cpp); internal to the planning library.
#ifndef KOVA_PLAN_UTC_CLOCK_H
#define KOVA_PLAN_UTC_CLOCK_H

#include <array>
#include <cstddef>

#include "leap_second_table.h"

namespace kova {

// One caller (thread) at a time.
class UtcClock {
 public:
  explicit UtcClock(const kova::LeapSecondTable &leaps);
  // 1 in daylight, 0 not, -1 when the instant cannot be converted.
  int daylight(double instant);

 private:
  struct Span {
    double leaps;     // TaiSeconds less UTC seconds since 1993-01-01 in the span
    double from, to;  // the span's UTC seconds since 1993-01-01, a day clear of its ends
  };
  static constexpr std::size_t kMaxSpans = 64;
  int byText(double instant) const;
  const kova::LeapSecondTable &leaps_;
  std::array<Span, kMaxSpans> spans_{};  // the first count_ learnt (no allocation per point)
  std::size_t count_ = 0;
  std::size_t last_ = 0;  // the span of the last instant read from a span
};

}  // namespace kova

#endif  // KOVA_PLAN_UTC_CLOCK_H
