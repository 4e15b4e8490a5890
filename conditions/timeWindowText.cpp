// timeWindowText: a window of the clock as it is typed.
//
// Given:    window     startMinute, endMinute, 0 .. 1439
// Returned: (function) "HH:MM-HH:MM", which parseTimeWindow reads back as the same window
// Notes:    A minute outside 0 .. 1439 (a window no reader gives) is written modulo the day,
//           so that the text always has its shape.
// Calls:    nothing.
#include "kova_conditions.h"

namespace kova {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

int dayMinute(int minute) { return ((minute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay; }

}  // namespace

std::string timeWindowText(const TimeWindow &window) {
  std::string text;
  for (const int minute : {dayMinute(window.startMinute), dayMinute(window.endMinute)}) {
    if (!text.empty()) text += '-';
    const int hours = minute / 60;
    const int minutes = minute % 60;
    text += static_cast<char>('0' + hours / 10);
    text += static_cast<char>('0' + hours % 10);
    text += ':';
    text += static_cast<char>('0' + minutes / 10);
    text += static_cast<char>('0' + minutes % 10);
  }
  return text;
}

}  // namespace kova
