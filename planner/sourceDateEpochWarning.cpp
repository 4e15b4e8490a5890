// sourceDateEpochWarning: what is wrong with SOURCE_DATE_EPOCH, if anything.
//
// Given:    the environment variable SOURCE_DATE_EPOCH (optional)
// Returned: "" when it is unset, empty, or a whole number of seconds within the years 1970
//           to 9999 (0 to 253402300799); otherwise the one-line warning (without a line
//           break) that the value is not usable and the time of the run is used instead
// Notes:    icsTimestamp reads the value and prints this warning with each calendar it
//           dates; a program that writes many calendars from one environment (the server)
//           prints it once at its start instead and then unsets the variable, which gives
//           the same DTSTAMPs (the clock's).
// Calls:    nothing.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "planner.h"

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

std::string sourceDateEpochWarning() {
  const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
  long long seconds = 0;
  if (epoch == nullptr || *epoch == '\0' || usableEpoch(epoch, &seconds)) return "";
  const std::string value(epoch, std::min<std::size_t>(std::strlen(epoch), 40));
  return "overflights: warning: SOURCE_DATE_EPOCH='" + value +
         (std::strlen(epoch) > 40 ? "..." : "") +
         "' is not a whole number of seconds from 1970 to 9999 (0 .. " +
         std::to_string(kLastDtstampSecond) + "); the time of the run is used";
}
