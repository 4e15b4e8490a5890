// runUtcToTai: UTC text (form A or B) to continuous TAI seconds, through the run's
// leap-second table.
//
// Given:    utcText  form A or form B UTC text
// Returned: tai      TaiSeconds, written under TIME_OK and TIME_PREDICTED_LEAPS only
//           (value)  QTK_TD_UTCtoTAI's status for the same text and the same file
// Notes:    The conversion of the run's table (runLeapSecondTable), which gives the routine's
//           values and statuses without looking at the leap-second file again; the routine
//           itself when the run has no table (NDCFILES not set), whose lookup then fails at
//           once, as it always has.
// Calls:    runLeapSecondTable, kova::LeapSecondTable::utcToTai, QTK_TD_UTCtoTAI.
#include "finder.h"
#include "leap_second_table.h"
#include "qtk_time.h"

int runUtcToTai(const char *utcText, TaiSeconds *tai) {
  const kova::LeapSecondTable *leaps = runLeapSecondTable();
  return leaps != nullptr ? leaps->utcToTai(utcText, tai) : QTK_TD_UTCtoTAI(utcText, tai);
}
