// readSearchArgs: the command line of the finder and of the band program, read and checked.
//
// Given:    argc, argv  the program's arguments: start year, month, day, stop year, month,
//                       day (integers), latitude, longitude (degrees) and search radius (km)
// Returned: request     years, months (1-based, as given) and days, element 0 the start and
//                       element 1 the stop date; latitude, longitude and radius rounded to
//                       single precision. Written only as far as the reading got.
// Statuses: 0 the arguments pass every check; 1 the usage text (argument count not 10) or
//           the message of the first failing check has been printed, and the program ends
//           with exit status 1.
// Notes:    The checks run in this order: years above 1996, months 1 .. 12, days 1 .. 31
//           (whatever the month), latitude -90 .. 90, longitude -360 .. 360, radius 0 .. 800,
//           each pair or value compared in its own precision, the limits themselves passing.
//           Integers are read as the standard conversion reads them (leading white space, an
//           optional sign, digits, anything after them ignored, 0 without digits), a value
//           beyond the 32-bit range held at the nearest limit, so that a huge year is still a
//           year greater than 1996 (and a huge negative one is not). Reals are read as
//           doubles and rounded to single precision; one that reads as not-a-number lies in
//           no range and fails its check.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "finder.h"

namespace {

std::int32_t toInt32(const char *text) {
  const long long value = std::strtoll(text, nullptr, 10);  // itself saturates at its range
  if (value > INT32_MAX) {
    return INT32_MAX;
  }
  if (value < INT32_MIN) {
    return INT32_MIN;
  }
  return static_cast<std::int32_t>(value);
}

float toFloat(const char *text) { return static_cast<float>(std::strtod(text, nullptr)); }

// True when v lies within lo .. hi, both limits included; a NaN lies within no range.
bool inRange(float v, float lo, float hi) { return !std::isnan(v) && !(v < lo) && !(v > hi); }

}  // namespace

int readSearchArgs(int argc, char **argv, SearchRequest *request) {
  if (argc != 10) {
    printSearchUsage();
    return 1;
  }

  int *const years = request->years;
  int *const months = request->months;
  int *const days = request->days;
  years[0] = toInt32(argv[1]);
  years[1] = toInt32(argv[4]);
  months[0] = toInt32(argv[2]);
  months[1] = toInt32(argv[5]);
  days[0] = toInt32(argv[3]);
  days[1] = toInt32(argv[6]);
  request->latitude = toFloat(argv[7]);
  request->longitude = toFloat(argv[8]);
  request->radius = toFloat(argv[9]);

  if (years[0] <= 1996 || years[1] <= 1996) {
    std::printf("\n\nERROR: Year should be 4-digit and in the range");
    std::printf("\n1997-present.  Start year = %d,  Stop year = %d\n\n", years[0], years[1]);
    return 1;
  }
  if (months[0] < 1 || months[0] > 12 || months[1] < 1 || months[1] > 12) {
    std::printf("\n\nERROR: Month should be in the range 1-12");
    std::printf("\nStart month = %d,  Stop month = %d\n\n", months[0], months[1]);
    return 1;
  }
  if (days[0] < 1 || days[0] > 31 || days[1] < 1 || days[1] > 31) {
    std::printf("\n\nERROR: Day should be in the range 1-31");
    std::printf("\nStart day = %d,  Stop day = %d\n\n", days[0], days[1]);
    return 1;
  }
  if (!inRange(request->latitude, -90.0f, 90.0f)) {
    std::printf("\n\nERROR: Latitude should be in the range -90.0 to 90.0");
    std::printf("\nLatitude = %f\n\n", static_cast<double>(request->latitude));
    return 1;
  }
  if (!inRange(request->longitude, -360.0f, 360.0f)) {
    std::printf("\n\nERROR: Longitude should be in the range -360.0 to 360.0");
    std::printf("\nLongitude = %f\n\n", static_cast<double>(request->longitude));
    return 1;
  }
  if (!inRange(request->radius, 0.0f, 800.0f)) {
    std::printf("\n\nERROR: Radius should be in the range 0.0 to 800.0");
    std::printf("\nRadius = %f\n\n", static_cast<double>(request->radius));
    return 1;
  }
  return 0;
}
