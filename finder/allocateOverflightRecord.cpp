// allocateOverflightRecord: one record for the report, or the search's error.
//
// Given:    module   the search's source module, named in the message
//           line     the line of this call in that module's source
//           orbit    the orbit the record is for, named in the message
// Returned: a new, uninitialised record; the caller fills it and links it into its list,
//           which lives until the process ends.
// Notes:    When the heap is exhausted the run cannot produce its report: the message names
//           the orbit and the process ends with exit status 1 (the search has no other way
//           to fail softly).
#include <cstdio>
#include <cstdlib>
#include <new>

#include "finder.h"

OverflightRecord *allocateOverflightRecord(const char *module, int line, int orbit) {
  OverflightRecord *record = new (std::nothrow) OverflightRecord;
  if (record == nullptr) {
    std::printf("\n\nERROR in file %s, line %d, when allocating memory", module, line);
    std::printf("\nfor the overflight record of orbit %d - out of memory\n\n", orbit);
    std::exit(1);
  }
  return record;
}
