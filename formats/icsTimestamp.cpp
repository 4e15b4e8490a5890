// icsTimestamp: the instant an iCalendar file is written, for its DTSTAMP properties.
//
// Given:    the environment variable SOURCE_DATE_EPOCH (optional)
// Returned: (value)  "YYYYMMDDTHHMMSSZ", UTC: SOURCE_DATE_EPOCH's seconds since
//           1970-01-01T00:00:00 UTC when it is a whole number of seconds within the years 1970
//           to 9999 (0 to 253402300799), otherwise the system clock
//           *warning  one line (without the program's name) when SOURCE_DATE_EPOCH is set but
//           not usable, for the caller to print; else empty
// Notes:    SOURCE_DATE_EPOCH is the common convention for reproducible output: with it
//           set, the same run writes the same file byte for byte (the tests rely on it).
//           A value that is set but not usable (not a plain run of digits, or beyond
//           9999-12-31T23:59:59, where DTSTAMP's four-digit year ends) is ignored with the
//           warning, and the time of the run is used; an empty
//           value counts as unset. The clock's seconds count no leap seconds, which is
//           what DTSTAMP expects.
// Calls:    std::getenv, gmtime_r, std::strftime.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "formats.h"

namespace kova {

namespace {

constexpr long long kLastDtstampSecond = 253402300799LL;  // 9999-12-31T23:59:59 UTC

// The value as seconds, when it is a run of at most 12 digits within 1970 .. 9999.
bool usableEpoch(const char *text, long long *seconds) {
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 12) return false;
  long long value = 0;
  for (std::size_t k = 0; k < length; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + (text[k] - '0');
  }
  if (value > kLastDtstampSecond) return false;
  *seconds = value;
  return true;
}

}  // namespace

std::string icsTimestamp(std::string *warning) {
  warning->clear();
  std::time_t now = std::time(nullptr);
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    long long seconds = 0;
    if (usableEpoch(epoch, &seconds)) {
      now = static_cast<std::time_t>(seconds);
    } else {
      char text[256];
      std::snprintf(text, sizeof text,
                    "SOURCE_DATE_EPOCH='%.40s%s' is not a whole number of seconds from 1970 to "
                    "9999 (0 .. %lld); the time of the run is used",
                    epoch, std::strlen(epoch) > 40 ? "..." : "", kLastDtstampSecond);
      *warning = text;
    }
  }
  std::tm parts{};
  char text[32] = "19700101T000000Z";
  if (gmtime_r(&now, &parts) != nullptr) {
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  }
  return text;
}

}  // namespace kova
