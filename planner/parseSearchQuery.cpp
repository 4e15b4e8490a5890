// parseSearchQuery: the five values of a query, read exactly as the command line reads them.
//
// Given:    start, stop         the dates as typed (YYYY-MM-DD)
//           latitude, longitude the point as typed (degrees)
//           radius              as typed (km)
//           band                the band search instead of the point search
//           timeZone            the value of --tz as typed, or null for none
// Returned: *options  the query, latitude, longitude and radius in single precision as the
//                     search holds them (written as far as the reading got)
//           *error    when false, the command line's message for the first refused value
//           (function) true when every value is accepted
// Notes:    The values are handed to parseOverflightsArgs as "--name=value" arguments, in
//           the order of the command line's synopsis, so that every rule (strict dates and
//           numbers, the ranges, the start not after the stop) and every message is the
//           command line's own, and a value that begins with a minus sign or holds an equals
//           sign is still read as the value. A NUL character, which no argument can hold,
//           is refused here.
// Calls:    parseOverflightsArgs.
#include "search_query.h"

#include <vector>

bool parseSearchQuery(const std::string &start, const std::string &stop,
                      const std::string &latitude, const std::string &longitude,
                      const std::string &radius, bool band, const std::string *timeZone,
                      PlannerOptions *options, std::string *error) {
  const struct {
    const char *name;
    const std::string &value;
  } values[] = {{"start", start}, {"stop", stop},   {"lat", latitude},
                {"lon", longitude}, {"radius", radius}};
  std::vector<std::string> args = {"overflights"};
  for (const auto &entry : values) {
    if (entry.value.find('\0') != std::string::npos) {
      *error = std::string("--") + entry.name + ": the value holds a NUL character";
      return false;
    }
    args.push_back(std::string("--") + entry.name + "=" + entry.value);
  }
  if (band) {
    args.push_back("--band");
  }
  if (timeZone != nullptr) {
    if (timeZone->find('\0') != std::string::npos) {
      *error = "--tz: the value holds a NUL character";
      return false;
    }
    args.push_back("--tz=" + *timeZone);
  }
  std::vector<char *> argv;
  for (std::string &arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  return parseOverflightsArgs(static_cast<int>(args.size()), argv.data(), options, error) ==
         ArgsOutcome::kRun;
}
