// runTaiToUtc: continuous TAI seconds to form A UTC text, through the run's leap-second table.
//
// Given:    tai      TaiSeconds
// Returned: utcText  form A UTC text, as QTK_TD_TAItoUTC writes it (room for 28 bytes at least)
//           (value)  QTK_TD_TAItoUTC's status for the same instant and the same file
// Notes:    The conversion of the run's table (runLeapSecondTable), which gives the routine's
//           texts and statuses without looking at the leap-second file again; the routine
//           itself when the run has no table (NDCFILES not set), whose lookup then fails at
//           once, as it always has.
// Calls:    runLeapSecondTable, kova::LeapSecondTable::taiToUtc, QTK_TD_TAItoUTC.
#include "finder.h"
#include "leap_second_table.h"
#include "qtk_time.h"

int runTaiToUtc(TaiSeconds tai, char *utcText) {
  const kova::LeapSecondTable *leaps = runLeapSecondTable();
  return leaps != nullptr ? leaps->taiToUtc(tai, utcText) : QTK_TD_TAItoUTC(tai, utcText);
}
