// findSearchOrbits: the orbit range of a checked request, with its date checks and notices.
//
// Given:    request     years, months (1-based) and days as readSearchArgs left them
// Returned: request     months made 0-based (January 0); firstOrbit, lastOrbit and
//                       orbitStatus from findOrbNums (orbitStatus stays -1 when a date
//                       check failed before findOrbNums was called)
// Statuses: 0 go on (findOrbNums status 0, or 1 or 2 after the mission-start notice);
//           1 a message has been printed (a date that does not convert, a start after the
//           stop, an unexpected findOrbNums status) and the program ends with exit status 1.
// Notes:    The start date at 00:00:00 and the stop date at 01:00:00 are written as form A
//           UTC text and converted to TAI seconds only to refuse a start after the stop; the
//           hour on the stop date lets equal dates pass. Success of a conversion is TIME_OK
//           or TIME_PREDICTED_LEAPS. Form A text is 27 characters for a four-digit year; a
//           year of ten digits makes 33, which the room of 64 holds, and the time library
//           then refuses the text as malformed. findOrbNums clamps dates before the mission
//           start (7 December 1997) to orbit 158 and says so through its status, which is
//           passed on to the user as a notice; the run goes on.
//           The rules and texts are planSearchDates', with QTK_TD_UTCtoTAI's conversion
//           made through the run's leap-second table (runUtcToTai: the file is read here, at
//           the run's first conversion); a missing or unusable table thus ends the run here,
//           with the start date's message, as it always has.
// Calls:    planSearchDates (runUtcToTai, findOrbNums).
#include <cstdio>

#include "finder.h"
#include "qtk_time.h"

int findSearchOrbits(SearchRequest *request) {
  const DatePlan plan = planSearchDates(
      request->years, request->months, request->days,
      [](const char *utcText, TaiSeconds *tai) { return runUtcToTai(utcText, tai); });
  request->orbitStatus = plan.orbitStatus;
  if (!plan.ok) {
    std::fputs(plan.error.c_str(), stdout);
    return 1;
  }
  request->months[0] -= 1;
  request->months[1] -= 1;
  request->firstOrbit = plan.firstOrbit;
  request->lastOrbit = plan.lastOrbit;
  std::fputs(plan.notice.c_str(), stdout);
  return 0;
}
