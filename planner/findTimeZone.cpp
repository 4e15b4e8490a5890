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
// Calls:    date::locate_zone.
#include "planner.h"

#include <date/tz.h>

#include <stdexcept>

const date::time_zone *findTimeZone(const std::string &name, std::string *error) {
  const std::string expected = " (an IANA name such as America/New_York or Europe/Paris)";
  if (name.empty()) {
    *error = "--tz: the zone name is empty" + expected;
    return nullptr;
  }
  try {
    return date::locate_zone(name);
  } catch (const std::runtime_error &) {
    *error = "--tz: '" + name + "' is not a time zone of the system's database" + expected;
  } catch (const std::exception &e) {
    *error =
        "--tz: '" + name + "': the system's time-zone database cannot be read (" + e.what() + ")";
  }
  return nullptr;
}
