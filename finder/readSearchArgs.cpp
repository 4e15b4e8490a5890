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
//           no range and fails its check. The checks and their texts are searchValuesText's.
// Calls:    printSearchUsage, strtoll, strtod, searchValuesText.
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

  const std::string problem =
      searchValuesText(years, months, days, request->latitude, request->longitude, request->radius);
  if (!problem.empty()) {
    std::fputs(problem.c_str(), stdout);
    return 1;
  }
  return 0;
}
