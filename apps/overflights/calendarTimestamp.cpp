// calendarTimestamp: the calendar's DTSTAMP for a run of the command line.
//
// Given:    the environment variable SOURCE_DATE_EPOCH (optional)
// Returned: (value) kova::icsTimestamp's "YYYYMMDDTHHMMSSZ"; its warning, when there is one
//           (SOURCE_DATE_EPOCH set but not usable), is written on standard error as
//           "overflights: warning: ..."
// Calls:    kova::icsTimestamp.
#include <cstdio>

#include "overflights.h"

std::string calendarTimestamp() {
  std::string warning;
  const std::string stamp = kova::icsTimestamp(&warning);
  if (!warning.empty()) std::fprintf(stderr, "overflights: warning: %s\n", warning.c_str());
  return stamp;
}
