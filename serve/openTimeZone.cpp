// openTimeZone: a --tz zone made ready for the threads of the server.
//
// Given:    name   the zone's IANA name, as --tz takes it
// Returned: the zone, or null with *error (findTimeZone's message) when the system's database
//           does not hold it
// Notes:    The date library builds its database when it is first asked and reads a zone's
//           rules when it is first used, inside a compiled library that does not say whether
//           that may happen on several threads at once. The server therefore looks the zone
//           up, and has it convert one instant, on one thread at a time; afterwards the zone
//           is only read, and the writers (localTimeText) use it on any thread.
// Calls:    findTimeZone, localTimeText.
#include <mutex>

#include "serve.h"

const date::time_zone *openTimeZone(const std::string &name, std::string *error) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  const date::time_zone *zone = findTimeZone(name, error);
  if (zone != nullptr) localTimeText(*zone, "2011-11-15T00:00:00Z");
  return zone;
}
