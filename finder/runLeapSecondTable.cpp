// runLeapSecondTable: the leap-second table of one run of either program, read once.
//
// Given:    (nothing)  the environment variable NDCFILES names the table's directory
// Returned: (value)    the table read from $NDCFILES/leapsec.dat at the first call, the
//                      same object for every later call of the process, whatever its status
//                      (an unusable file gives a table that answers every conversion with
//                      TIME_FAILED, as the time library's routines answer without a table);
//                      nullptr when NDCFILES is not set or memory for the table cannot be had
// Notes:    1. The programs convert every instant through this table instead of the
//              routines' process-wide lookup, which looks at the file again (one stat)
//              at each of the two or more lookups of every conversion: a run reads its
//              leap-second table once, as it reads the prediction table once.
//           2. The path is built as QTK_TD_LeapSec builds it: the variable's value followed
//              directly by "/leapsec.dat", used as it is (an empty value names
//              /leapsec.dat). The file is read by the library's own reader, so exactly the
//              files the routine refuses are refused, and every answer is the routine's.
//           3. Where this gives nullptr, the callers convert with the routines themselves
//              (QTK_TD_UTCtoTAI, QTK_TD_TAItoUTC), whose lookup then fails without looking
//              at any file: the same statuses, so the same messages at the same place.
//           4. An edit of leapsec.dat while a run goes on is not seen by that run; the next
//              run reads the edited file.
//           5. The first call reads the file (thread-safe, as any function-local static);
//              the programs make it at their first conversion, the start date's.
// Calls:    kova::LeapSecondTable::load.
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "finder.h"
#include "leap_second_table.h"

const kova::LeapSecondTable *runLeapSecondTable() {
  static const std::shared_ptr<const kova::LeapSecondTable> table =
      []() -> std::shared_ptr<const kova::LeapSecondTable> {
    const char *dir = std::getenv("NDCFILES");
    if (dir == nullptr) {
      return nullptr;
    }
    try {
      return kova::LeapSecondTable::load(std::string(dir) + "/leapsec.dat");
    } catch (const std::bad_alloc &) {
      return nullptr;  // the path could not be built
    }
  }();
  return table.get();
}
