// findTimeZone: a time zone of the system's time-zone database, by its IANA name.
//
// Given:    name    an IANA zone name such as "America/New_York" (or "UTC")
// Returned: (function) the zone, or null when the database has no zone of that name or
//                   cannot be read
//           *error  when null: one line naming the zone and what was expected (or why the
//                   database could not be used)
// Notes:    The zones are the operating system's own (the zoneinfo files, through the date
//           library built with USE_OS_TZDB), so they are as current as the system's tzdata.
//           Names are looked up in the database's list of zones and links, never opened as
//           paths: "../etc/passwd" or an absolute path is simply not a zone. The zone objects
//           live as long as the process.
//           The date library builds its database when it is first asked and reads a zone's
//           rules when it is first used, inside a compiled library that does not say whether
//           that may happen on several threads at once: the zone is therefore looked up, and
//           made to convert one instant, under a lock; afterwards it is only read, and
//           localTimeText may use it on any thread.
// Calls:    date::locate_zone, localTimeText.

#include <date/tz.h>

#include <mutex>
#include <stdexcept>

#include "plan.h"

namespace kova {

const date::time_zone *findTimeZone(const std::string &name, std::string *error) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const std::string expected = " (an IANA name such as America/New_York or Europe/Paris)";
  if (name.empty()) {
    *error = "--tz: the zone name is empty" + expected;
    return nullptr;
  }
  try {
    const date::time_zone *zone = date::locate_zone(name);
    localTimeText(*zone, "2011-11-15T00:00:00Z");  // the zone's rules read, under the lock
    return zone;
  } catch (const std::runtime_error &) {
    *error = "--tz: '" + name + "' is not a time zone of the system's database" + expected;
  } catch (const std::exception &e) {
    *error =
        "--tz: '" + name + "': the system's time-zone database cannot be read (" + e.what() + ")";
  }
  return nullptr;
}

}  // namespace kova
