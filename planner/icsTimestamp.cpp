// icsTimestamp: the instant an iCalendar file is written, for its DTSTAMP properties.
//
// Given:    the environment variable SOURCE_DATE_EPOCH (optional)
// Returned: "YYYYMMDDTHHMMSSZ", UTC: SOURCE_DATE_EPOCH's seconds since 1970-01-01T00:00:00
//           UTC when it is set to a plain number of digits, otherwise the system clock.
// Notes:    SOURCE_DATE_EPOCH is the common convention for reproducible output: with it
//           set, the same run writes the same file byte for byte (the tests rely on it).
//           The clock's seconds count no leap seconds, which is what DTSTAMP expects.
#include "planner.h"

#include <cstdlib>
#include <ctime>

std::string icsTimestamp() {
  std::time_t now = std::time(nullptr);
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    bool digits = true;
    for (const char *p = epoch; *p != '\0'; ++p) {
      digits = digits && *p >= '0' && *p <= '9';
    }
    if (digits) {
      now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    }
  }
  std::tm parts{};
  char text[32] = "19700101T000000Z";
  if (gmtime_r(&now, &parts) != nullptr) {
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  }
  return text;
}
