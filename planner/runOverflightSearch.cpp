// runOverflightSearch: the finder's run, from the dates to the records, through the
// finder's own modules, with each record's crossing recomputed at full precision.
//
// Given:    options   dates, point, radius, and which search (point or band)
//           the working directory holds the data files; NDCFILES names the leap-second
//           directory
// Returned: *result   findOrbNums' status, the radius and orbit range searched, the search's
//                     list, and one PassRecord per record
//           (function) 0; 1 after a message when a date cannot be converted to TAI (no
//                     usable leap-second table) or a recomputed crossing disagrees with
//                     the search's record.
// Notes:    Up to the search this is the finder's entry point: the start date at 00:00:00
//           and the stop date at 01:00:00 are converted with QTK_TD_UTCtoTAI (which fails
//           early and clearly when the leap-second table cannot be read), findOrbNums gives
//           the orbit range (0-based months) and its mission-start notices are printed with
//           the finder's texts; then the point or band search runs. All of it prints on
//           standard output exactly as the finder would; the caller decides where standard
//           output goes. The search itself ends the process on its own failures.
//           The records carry the UT text to the minute. The full-precision fields repeat
//           the search's arithmetic on the same inputs: getLonMaxLatA again for the range
//           searched (same files, same values), the orbit's time T, and crossingInstant for
//           the record's maximum-latitude longitude. Each recomputed instant, rounded to the
//           minute as the search rounds it, must give the record's UT text; a difference
//           would mean the two had drifted apart, and is reported rather than printed.
//           Calls: QTK_TD_UTCtoTAI, QTK_TD_TAItoUTC, findOrbNums, pointsearch::locatePasses
//           or bandsearch::locatePasses, getLonMaxLatA, crossingInstant, isoUtcFromTai.
#include "planner.h"

#include <cstdlib>
#include <cstring>

#include "qtk_time.h"

namespace {

bool conversionOk(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

constexpr double kRoundToMinute = 30.0;      // s, as the search rounds its UT text
// Local mean solar time: 3600 s per 15 degrees of longitude, in the search's order of
// operations (longitude times 3600, then divided by 15).
constexpr double kSecondsPerHour = 3600.0;
constexpr double kDegreesPerHour = 15.0;


// Says on standard error where the leap-second table was looked for.
void leapTableHint() {
  const char *dir = std::getenv("NDCFILES");
  std::fprintf(stderr,
               "overflights: the dates cannot be converted to TAI: no usable leap-second "
               "table %s/leapsec.dat\n", dir != nullptr ? dir : "(NDCFILES unset)");
}

}  // namespace

int runOverflightSearch(const PlannerOptions &options, SearchResult *result) {
  char startText[64];
  char stopText[64];
  TaiSeconds startTai = 0.0;
  TaiSeconds stopTai = 0.0;
  std::snprintf(startText, sizeof startText, "%4d-%02d-%02dT00:00:00.000000Z",
                options.start.year, options.start.month, options.start.day);
  if (!conversionOk(QTK_TD_UTCtoTAI(startText, &startTai))) {
    std::printf("\nStart date UTCA to TAI conversion failed - UTCA = %s\n\n", startText);
    std::fflush(stdout);
    leapTableHint();
    return 1;
  }
  std::snprintf(stopText, sizeof stopText, "%4d-%02d-%02dT01:00:00.000000Z", options.stop.year,
                options.stop.month, options.stop.day);
  if (!conversionOk(QTK_TD_UTCtoTAI(stopText, &stopTai))) {
    std::printf("\nStop date UTCA to TAI conversion failed - UTCA = %s\n\n", stopText);
    std::fflush(stdout);
    leapTableHint();
    return 1;
  }

  const int years[2] = {options.start.year, options.stop.year};
  const int months[2] = {options.start.month - 1, options.stop.month - 1};
  const int days[2] = {options.start.day, options.stop.day};
  int firstOrbit = 0;
  int lastOrbit = 0;
  const int status = findOrbNums(years, months, days, &firstOrbit, &lastOrbit);
  if (status == 1) {
    std::printf("\n\nStart date before or day of mission start");
    std::printf("\n(12/7/97) so starting orbit number set to 158");
    std::printf("\n(first official orbit of the mission)\n\n\n\n");
  } else if (status == 2) {
    std::printf("\n\nStart date before or day of mission start");
    std::printf("\n(12/7/97) and end date before mission start so");
    std::printf("\nstarting orbit number and ending orbit number set");
    std::printf("\nto 158 (first official orbit of the mission)\n\n\n\n");
  } else if (status != 0) {
    std::printf("\n\nErroneous return from call to findOrbNums!!!");
    std::printf("\nValid return codes = 0-2,  Return code = %d\n\n", status);
    return 1;
  }
  result->orbitStatus = status;

  float radius = options.radius;
  const OverflightRecord *head = nullptr;
  if (options.band) {
    head = bandsearch::locatePasses(&radius, &firstOrbit, &lastOrbit, options.latitude,
                                    options.longitude);
  } else {
    head = pointsearch::locatePasses(&radius, &firstOrbit, &lastOrbit, options.latitude,
                                     options.longitude);
  }
  result->radiusUsed = radius;
  result->firstOrbit = firstOrbit;
  result->lastOrbit = lastOrbit;
  result->head = head;
  result->passes.clear();
  if (head == nullptr) {
    return 0;
  }

  // The orbit times, exactly as the search read them.
  const std::size_t count = static_cast<std::size_t>(lastOrbit - firstOrbit) + 1;
  std::vector<float> longitudes(count);
  std::vector<double> times(count);
  getLonMaxLatA(firstOrbit, lastOrbit, longitudes.data(), times.data());

  for (const OverflightRecord *r = head; r != nullptr; r = r->next) {
    const std::size_t k = static_cast<std::size_t>(r->orbit - firstOrbit);
    PassRecord pass;
    pass.record = r;
    pass.ascending = std::strcmp(r->segment, "Ascending ") == 0 ||
                     std::strcmp(r->segment, "ascend    ") == 0;
    pass.direction = (r->direction[0] == ' ' || r->direction[0] == '-') ? "" : r->direction;
    pass.orbitTime = times[k];
    pass.crossingTai = crossingInstant(options.longitude, r->lonMaxLat, pass.orbitTime);

    char minuteText[64] = {};
    const bool sameLongitude = longitudes[k] == r->lonMaxLat;
    const bool converted =
        conversionOk(QTK_TD_TAItoUTC(pass.crossingTai + kRoundToMinute, minuteText));
    minuteText[10] = ' ';
    if (!sameLongitude || !converted || std::strncmp(minuteText, r->utText, 16) != 0) {
      std::fprintf(stderr,
                   "overflights: internal error: the recomputed crossing of orbit %d (%.16s)"
                   " differs from the search's (%s)\n",
                   r->orbit, minuteText, r->utText);
      return 1;
    }

    std::string local;
    const double localInstant =
        (static_cast<double>(options.longitude) * kSecondsPerHour) / kDegreesPerHour +
        pass.crossingTai;
    if (!conversionOk(isoUtcFromTai(pass.crossingTai, &pass.crossingUtc)) ||
        !conversionOk(isoUtcFromTai(localInstant, &local))) {
      std::fprintf(stderr, "overflights: cannot convert the crossing of orbit %d to UTC\n",
                   r->orbit);
      return 1;
    }
    pass.lmst = local.substr(11, 8);
    result->passes.push_back(pass);
  }
  return 0;
}
