// checkPassConditions: whether a set of conditions can be met at all, and holds only values
// the readers give.
//
// Given:    conditions  as the readers filled them (or a caller by hand)
// Returned: *problem    on failure: the code and the message of the first fault found
//           (function)  true when every member set holds a value its reader would give and
//                       some elevation of the sun meets both sun bounds
// Notes:    1. Both bounds are strict (elevation > sunAbove, elevation < sunBelow), so a
//              lower bound at or above the upper one leaves no pass whatever the data:
//              kEmptySunRange, "sun above A and below B: no elevation is both (the lower
//              bound must be below the upper)". Reported rather than run, since a list that
//              is empty by construction is a mistake, not an answer.
//           2. Windows of 0 .. 1439 minutes with start != end (kBadWindow) and sun bounds
//              within -90 .. 90 (kBadSunBound) are checked too, so that conditions made by
//              hand (the Python module, the server) are held to the command line's rules.
//              The messages of these two name the member ("lmst window", "ut window",
//              "sun above", "sun below") and its value.
// Calls:    timeWindowText.
#include <charconv>
#include <cmath>

#include "kova_conditions.h"

namespace kova {

namespace {

std::string degreesText(double value) {
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

bool goodWindow(const std::optional<TimeWindow> &w) {
  constexpr int kMinutesPerDay = 24 * 60;
  return !w || (w->startMinute >= 0 && w->startMinute < kMinutesPerDay && w->endMinute >= 0 &&
                w->endMinute < kMinutesPerDay && w->startMinute != w->endMinute);
}

bool goodBound(const std::optional<double> &b) { return !b || (*b >= -90.0 && *b <= 90.0); }

std::string windowShown(const TimeWindow &w) {
  return std::to_string(w.startMinute) + ".." + std::to_string(w.endMinute) + " minutes";
}

}  // namespace

bool checkPassConditions(const PassConditions &conditions, ConditionProblem *problem) {
  const char *const kWindowExpected =
      " is not a window of the day (minutes 0 .. 1439, start and end different)";
  if (!goodWindow(conditions.lmst)) {
    problem->code = ConditionError::kBadWindow;
    problem->message = "lmst window " + windowShown(*conditions.lmst) + kWindowExpected;
    return false;
  }
  if (!goodWindow(conditions.ut)) {
    problem->code = ConditionError::kBadWindow;
    problem->message = "ut window " + windowShown(*conditions.ut) + kWindowExpected;
    return false;
  }
  const char *const kBoundExpected = " is outside -90 .. 90 (degrees of the sun's elevation)";
  if (!goodBound(conditions.sunAbove)) {
    problem->code = ConditionError::kBadSunBound;
    problem->message = "sun above " + degreesText(*conditions.sunAbove) + kBoundExpected;
    return false;
  }
  if (!goodBound(conditions.sunBelow)) {
    problem->code = ConditionError::kBadSunBound;
    problem->message = "sun below " + degreesText(*conditions.sunBelow) + kBoundExpected;
    return false;
  }
  if (conditions.sunAbove && conditions.sunBelow && *conditions.sunAbove >= *conditions.sunBelow) {
    problem->code = ConditionError::kEmptySunRange;
    problem->message = "sun above " + degreesText(*conditions.sunAbove) + " and below " +
                       degreesText(*conditions.sunBelow) +
                       ": no elevation is both (the lower bound must be below the upper)";
    return false;
  }
  return true;
}

}  // namespace kova
