// searchValuesText: the checks of a run's dates, point and radius, as both programs make them.
//
// Given:    years, months (1-based), days   element 0 the start, element 1 the stop date
//           latitude, longitude, radius     degrees and km, single precision
// Returned: the message of the first failing check, or empty when every check passes.
// Notes:    The checks run in this order: years above 1996, months 1 .. 12, days 1 .. 31
//           (whatever the month), latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800,
//           each value compared in its own precision, the limits themselves passing; a
//           not-a-number lies in no range.
// Calls:    formatText.
#include <cmath>

#include "pass_search.h"

namespace {
bool inRange(float v, float lo, float hi) { return !std::isnan(v) && !(v < lo) && !(v > hi); }
}  // namespace

std::string searchValuesText(const int years[2], const int months[2], const int days[2],
                             float latitude, float longitude, float radius) {
  if (years[0] <= 1996 || years[1] <= 1996) {
    return std::string("\n\nERROR: Year should be 4-digit and in the range") +
           formatText("\n1997-present.  Start year = %d,  Stop year = %d\n\n", years[0], years[1]);
  }
  if (months[0] < 1 || months[0] > 12 || months[1] < 1 || months[1] > 12) {
    return std::string("\n\nERROR: Month should be in the range 1-12") +
           formatText("\nStart month = %d,  Stop month = %d\n\n", months[0], months[1]);
  }
  if (days[0] < 1 || days[0] > 31 || days[1] < 1 || days[1] > 31) {
    return std::string("\n\nERROR: Day should be in the range 1-31") +
           formatText("\nStart day = %d,  Stop day = %d\n\n", days[0], days[1]);
  }
  if (!inRange(latitude, -90.0f, 90.0f)) {
    return std::string("\n\nERROR: Latitude should be in the range -90.0 to 90.0") +
           formatText("\nLatitude = %f\n\n", static_cast<double>(latitude));
  }
  if (!inRange(longitude, -360.0f, 360.0f)) {
    return std::string("\n\nERROR: Longitude should be in the range -360.0 to 360.0") +
           formatText("\nLongitude = %f\n\n", static_cast<double>(longitude));
  }
  if (!inRange(radius, 0.0f, 800.0f)) {
    return std::string("\n\nERROR: Radius should be in the range 0.0 to 800.0") +
           formatText("\nRadius = %f\n\n", static_cast<double>(radius));
  }
  return "";
}
