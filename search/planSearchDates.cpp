// planSearchDates: the orbit range of a checked run's dates, with its date checks and notices.
//
// Given:    years, months (1-based), days   as searchValuesText passed them
//           utcToTai    the conversion of form A UTC text to TaiSeconds (the time library's
//                       QTK_TD_UTCtoTAI in the programs, the Search's leap-second table in
//                       the library); success is TIME_OK or TIME_PREDICTED_LEAPS
// Returned: ok false and the error: a date that does not convert, a start after the stop,
//           an unexpected findOrbNums status. ok true: the orbit range and findOrbNums'
//           status (0, or 1 and 2 with the mission-start notice).
// Notes:    The start date at 00:00:00 and the stop date at 01:00:00 are written as form A
//           UTC text and converted only to refuse a start after the stop; the hour on the
//           stop date lets equal dates pass. Form A text is 27 characters for a four-digit
//           year; a year of ten digits makes 33, which the room of 64 holds, and the time
//           library then refuses the text as malformed. findOrbNums clamps dates before the
//           mission start (7 December 1997) to orbit 158 and says so through its status,
//           which becomes a notice; the run goes on.
// Calls:    utcToTai, findOrbNums, formatText.
#include <cstdio>

#include "pass_search.h"

namespace {
bool converted(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }
}  // namespace

DatePlan planSearchDates(const int years[2], const int months[2], const int days[2],
                         const UtcToTai &utcToTai) {
  DatePlan plan{false, -1, 0, 0, "", ""};
  char startText[64];
  char stopText[64];
  TaiSeconds startTai = 0.0;
  TaiSeconds stopTai = 0.0;
  std::snprintf(startText, sizeof startText, "%4d-%02d-%02dT00:00:00.000000Z", years[0], months[0],
                days[0]);
  if (!converted(utcToTai(startText, &startTai))) {
    plan.error =
        formatText("\nStart date UTCA to TAI conversion failed - UTCA = %s\n\n", startText);
    return plan;
  }
  std::snprintf(stopText, sizeof stopText, "%4d-%02d-%02dT01:00:00.000000Z", years[1], months[1],
                days[1]);
  if (!converted(utcToTai(stopText, &stopTai))) {
    plan.error = formatText("\nStop date UTCA to TAI conversion failed - UTCA = %s\n\n", stopText);
    return plan;
  }
  if (startTai > stopTai) {
    plan.error = std::string("\n\nERROR: Start date greater than stop date!") +
                 formatText("\nStart date = %d/%d/%d,  Stop date = %d/%d/%d.\n\n", months[0],
                            days[0], years[0], months[1], days[1], years[1]);
    return plan;
  }

  const int zeroBased[2] = {months[0] - 1, months[1] - 1};
  const int status = findOrbNums(years, zeroBased, days, &plan.firstOrbit, &plan.lastOrbit);
  plan.orbitStatus = status;
  if (status == 1) {
    plan.notice =
        "\n\nStart date before or day of mission start"
        "\n(12/7/97) so starting orbit number set to 158"
        "\n(first official orbit of the mission)\n\n\n\n";
  } else if (status == 2) {
    plan.notice =
        "\n\nStart date before or day of mission start"
        "\n(12/7/97) and end date before mission start so"
        "\nstarting orbit number and ending orbit number set"
        "\nto 158 (first official orbit of the mission)\n\n\n\n";
  } else if (status != 0) {
    plan.error = std::string("\n\nErroneous return from call to findOrbNums!!!") +
                 formatText("\nValid return codes = 0-2,  Return code = %d\n\n", status);
    return plan;
  }
  plan.ok = true;
  return plan;
}
