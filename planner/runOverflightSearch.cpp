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
// Notes:    Up to the search this is the finder's entry point, findSearchOrbits: the start
//           date at 00:00:00 and the stop date at 01:00:00 are converted with QTK_TD_UTCtoTAI
//           (which fails early and clearly when the leap-second table cannot be read),
//           findOrbNums gives the orbit range and its mission-start notices are printed with
//           the finder's texts; then the point or band search runs. All of it prints on
//           standard output exactly as the finder would; the caller decides where standard
//           output goes. The search itself ends the process on its own failures.
//           The records carry the UT text to the minute. The full-precision fields repeat
//           the search's arithmetic on the same inputs: getLonMaxLatA again for the range
//           searched (same files, same values), the orbit's time T, and crossingInstant for
//           the record's maximum-latitude longitude. Each recomputed instant, rounded to the
//           minute as the search rounds it, must give the record's UT text; a difference
//           would mean the two had drifted apart, and is reported rather than printed.
//           Calls: findSearchOrbits, QTK_TD_TAItoUTC, pointsearch::locatePasses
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
  SearchRequest request = {};
  request.years[0] = options.start.year;
  request.months[0] = options.start.month;
  request.days[0] = options.start.day;
  request.years[1] = options.stop.year;
  request.months[1] = options.stop.month;
  request.days[1] = options.stop.day;
  if (findSearchOrbits(&request) != 0) {
    // The dates were checked strictly and in order before, so a date that fails here failed
    // its conversion to TAI: the leap-second table is missing or unusable.
    if (request.orbitStatus < 0) {
      std::fflush(stdout);
      leapTableHint();
    }
    return 1;
  }
  result->orbitStatus = request.orbitStatus;
  int firstOrbit = request.firstOrbit;
  int lastOrbit = request.lastOrbit;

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
