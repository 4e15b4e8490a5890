// icsTimestamp: the instant an iCalendar file is written, for its DTSTAMP properties.
//
// Given:    the environment variable SOURCE_DATE_EPOCH (optional)
// Returned: "YYYYMMDDTHHMMSSZ", UTC: SOURCE_DATE_EPOCH's seconds since 1970-01-01T00:00:00
//           UTC when it is a whole number of seconds within the years 1970 to 9999 (0 to
//           253402300799), otherwise the system clock.
// Notes:    SOURCE_DATE_EPOCH is the common convention for reproducible output: with it
//           set, the same run writes the same file byte for byte (the tests rely on it).
//           A value that is set but not usable (not a plain run of digits, or beyond
//           9999-12-31T23:59:59, where DTSTAMP's four-digit year ends) is ignored with a
//           one-line warning on standard error, and the time of the run is used; an empty
//           value counts as unset. The clock's seconds count no leap seconds, which is
//           what DTSTAMP expects.
// Calls:    sourceDateEpochWarning.
#include "planner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

std::string icsTimestamp() {
  std::time_t now = std::time(nullptr);
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  const std::string warning = sourceDateEpochWarning();
  if (!warning.empty()) {
    std::fprintf(stderr, "%s\n", warning.c_str());
  } else if (epoch != nullptr && *epoch != '\0') {
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));  // checked: digits
  }
  std::tm parts{};
  char text[32] = "19700101T000000Z";
  if (gmtime_r(&now, &parts) != nullptr) {
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  }
  return text;
}
