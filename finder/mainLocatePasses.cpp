// main (locatePasses): the overflight finder's entry point.
//
// Given:    argv[1..6]  start year, month, day and stop year, month, day (integers)
//           argv[7..9]  latitude and longitude of the ground point (degrees) and the
//                       search radius (km), read as doubles and held in single precision
// Returned: on standard output the report: a header, one line per overflight (orbit,
//           range step, segment, direction to the ground track, UT of the crossing, local
//           mean solar time) and a summary.
// Statuses: exit 0 after the report; exit 1 after the usage text or any error message.
// Notes:    The checks run in a fixed order and the first failure ends the run: years,
//           months, days, latitude, longitude, radius. The start and stop dates are turned
//           into TAI seconds only to refuse a start after the stop; the stop instant is
//           01:00 of the stop date, so equal dates pass. The orbit range comes from
//           findOrbNums (0-based months), which clamps dates before the mission start to
//           orbit 158 and says so through its status. The search itself reports its own
//           failures and ends the process.
//           Integer arguments saturate at the 32-bit limits, so that a huge year is still
//           a year greater than 1996 (and a huge negative one is not). A latitude,
//           longitude or radius that reads as not-a-number fails its range check. The UTC
//           texts have room for years of any number of digits that an int holds.
//           Calls: QTK_TD_UTCtoTAI, findOrbNums, pointsearch::locatePasses.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "finder.h"
#include "qtk_time.h"

namespace {

// Text to a signed 32-bit integer as the standard conversion reads it (leading white space,
// an optional sign, decimal digits, anything after them ignored, 0 without digits), with a
// value beyond the 32-bit range held at the nearest limit.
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

// Text to double by the standard conversion, then rounded to single precision.
float toFloat(const char *text) { return static_cast<float>(std::strtod(text, nullptr)); }

// True when v lies within lo .. hi, both limits included; a NaN lies within no range.
bool inRange(float v, float lo, float hi) { return !std::isnan(v) && !(v < lo) && !(v > hi); }

void printUsage() {
  std::fputs("\n\nUsage: <exe> <start year> <start month> <start day> \\", stdout);
  std::fputs("\n             <stop year>  <stop month>  <stop day> \\", stdout);
  std::fputs("\n             <latitude>   <longitude>   <search radius>", stdout);
  std::fputs("\n", stdout);
  std::fputs("\n - Year, month, and day input as integer", stdout);
  std::fputs("\n - Start date must be >= December 7, 1997", stdout);
  std::fputs("\n - Stop date must be >= start date", stdout);
  std::fputs("\n - Start and stop year input in YYYY format", stdout);
  std::fputs("\n - Start and stop month from 1 to 12", stdout);
  std::fputs("\n - Start and stop day from 1 to 31", stdout);
  std::fputs("\n - Overflights are found from 00:00:00 of the start date", stdout);
  std::fputs("\n   to 23:59:59.999999 of the stop date", stdout);
  std::fputs("\n - Latitude and longitude input in degrees (float)", stdout);
  std::fputs("\n - Latitude from -90.0 to 90.0", stdout);
  std::fputs("\n - Longitude from -360.0 to 360.0", stdout);
  std::fputs("\n - Search radius is a maximum range from the lat/lon", stdout);
  std::fputs("\n   in kilometers from 20 to 800 km rounded to the", stdout);
  std::fputs("\n   nearest 20 km (float)", stdout);
  std::fputs("\n - Example command line:", stdout);
  std::fputs("\n   <exe> 2011 11 15 2011 11 30 30.5 -80.5 780", stdout);
  std::fputs("\n - Make sure the files long.dat, pred_fit.dat, and", stdout);
  std::fputs("\n   spa_model_params.dat are in the same directory", stdout);
  std::fputs("\n   where you are running this executable", stdout);
  std::fputs("\n\n", stdout);  // a piece written as a whole line
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 10) {
    printUsage();
    return 1;
  }

  // Element 0 is the start date, element 1 the stop date; months are 1-based until the
  // call of findOrbNums.
  int years[2] = {toInt32(argv[1]), toInt32(argv[4])};
  int months[2] = {toInt32(argv[2]), toInt32(argv[5])};
  int days[2] = {toInt32(argv[3]), toInt32(argv[6])};
  const float latitude = toFloat(argv[7]);
  const float longitude = toFloat(argv[8]);
  float radius = toFloat(argv[9]);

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
  if (!inRange(latitude, -90.0f, 90.0f)) {
    std::printf("\n\nERROR: Latitude should be in the range -90.0 to 90.0");
    std::printf("\nLatitude = %f\n\n", static_cast<double>(latitude));
    return 1;
  }
  if (!inRange(longitude, -360.0f, 360.0f)) {
    std::printf("\n\nERROR: Longitude should be in the range -360.0 to 360.0");
    std::printf("\nLongitude = %f\n\n", static_cast<double>(longitude));
    return 1;
  }
  if (!inRange(radius, 0.0f, 800.0f)) {
    std::printf("\n\nERROR: Radius should be in the range 0.0 to 800.0");
    std::printf("\nRadius = %f\n\n", static_cast<double>(radius));
    return 1;
  }

  // Form A texts: 27 characters for a four-digit year; a year of ten digits makes 33, and
  // the time library then refuses the text as malformed.
  char startText[64];
  char stopText[64];
  TaiSeconds startTai = 0.0;
  TaiSeconds stopTai = 0.0;
  std::snprintf(startText, sizeof startText, "%4d-%02d-%02dT00:00:00.000000Z", years[0],
                months[0], days[0]);
  int status = QTK_TD_UTCtoTAI(startText, &startTai);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    std::printf("\nStart date UTCA to TAI conversion failed - UTCA = %s\n\n", startText);
    return 1;
  }
  std::snprintf(stopText, sizeof stopText, "%4d-%02d-%02dT01:00:00.000000Z", years[1],
                months[1], days[1]);
  status = QTK_TD_UTCtoTAI(stopText, &stopTai);
  if (status != TIME_OK && status != TIME_PREDICTED_LEAPS) {
    std::printf("\nStop date UTCA to TAI conversion failed - UTCA = %s\n\n", stopText);
    return 1;
  }
  if (startTai > stopTai) {
    std::printf("\n\nERROR: Start date greater than stop date!");
    std::printf("\nStart date = %d/%d/%d,  Stop date = %d/%d/%d.\n\n", months[0], days[0],
                years[0], months[1], days[1], years[1]);
    return 1;
  }

  months[0] -= 1;
  months[1] -= 1;
  int firstOrbit = 0;
  int lastOrbit = 0;
  status = findOrbNums(years, months, days, &firstOrbit, &lastOrbit);
  if (status == 1) {
    std::printf("\n\nStart date before or day of mission start");
    std::printf("\n(12/7/97) so starting orbit number set to 158");
    std::printf("\n(first official orbit of the mission)\n\n\n\n");  // written as a line
  } else if (status == 2) {
    std::printf("\n\nStart date before or day of mission start");
    std::printf("\n(12/7/97) and end date before mission start so");
    std::printf("\nstarting orbit number and ending orbit number set");
    std::printf("\nto 158 (first official orbit of the mission)\n\n\n\n");  // written as a line
  } else if (status != 0) {
    std::printf("\n\nErroneous return from call to findOrbNums!!!");
    std::printf("\nValid return codes = 0-2,  Return code = %d\n\n", status);
    return 1;
  }

  // The list is kept, never freed, until the process ends; held in static storage it stays
  // reachable to the end, so that leak checkers do not count it. The pointer is volatile
  // so that the store is kept: nothing else reads it, and an optimiser may otherwise drop
  // it (clang does), leaving the list unreferenced.
  static const OverflightRecord *volatile head = nullptr;
  head = pointsearch::locatePasses(&radius, &firstOrbit, &lastOrbit, latitude, longitude);

  std::printf("\n\n OVERFLIGHTS CALCULATED FOR KOVA/NDC ORBIT NUMBERS");
  std::printf("\n -------------------------------------------------\n");  // written as a line
  std::printf("\n  For    Ground Track");
  std::printf("\n Orbit      Range      In Orbit   Direction to   Approximate UT    Local Mean");
  std::printf("\n Number  (+/- 20 km)   Segment    Ground Track    Date & Time      Solar Time");
  std::printf("\n  -----    -------    ----------  ------------  ----------------   ----------");

  int count = 0;
  for (const OverflightRecord *r = head; r != nullptr; r = r->next) {
    std::printf("\n  %5d    %7d    %s       %s       %s     %s", r->orbit, r->rangeKm, r->segment,
                r->direction, r->utText, r->lmstText);
    ++count;
  }

  std::printf("\n\n%d overflights were found within %.0f km of the selected", count,
              static_cast<double>(radius));
  std::printf("\nlocation at latitude = %f and longitude = %f", static_cast<double>(latitude),
              static_cast<double>(longitude));
  std::printf("\nfor the requested date range %d/%d/%d to %d/%d/%d.\n\n", months[0] + 1, days[0],
              years[0], months[1] + 1, days[1], years[1]);
  return 0;
}
