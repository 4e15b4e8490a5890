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
//           Calls: QTK_TD_UTCtoTAI, findOrbNums.
#include <cstdio>

#include "finder.h"
#include "qtk_time.h"

int findSearchOrbits(SearchRequest *request) {
  int *const years = request->years;
  int *const months = request->months;
  int *const days = request->days;

  request->orbitStatus = -1;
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
  request->firstOrbit = 0;
  request->lastOrbit = 0;
  status = findOrbNums(years, months, days, &request->firstOrbit, &request->lastOrbit);
  request->orbitStatus = status;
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
  return 0;
}
