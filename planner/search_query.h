// search_query.h: the query of overflights read from its five values, and its refusal of a
// latitude beyond the swath's reach, shared by the command line and the callers (the Python
// module) that must accept and refuse exactly what it does.
#ifndef KOVA_SEARCH_QUERY_H
#define KOVA_SEARCH_QUERY_H

#include <string>
#include <vector>

#include "planner.h"

// One option of overflights as a caller gives it: its name without the dashes, and its
// value (none for a flag such as band or stats).
struct OptionValue {
  std::string name;
  bool hasValue = false;
  std::string value;
};

// Options given by name and value, read exactly as the command line reads them (each as
// "--name=value" or "--name", in the order given). Returns true with *options set, or false
// with *error the command line's message (one line, no newline, without the program's
// name); a value holding a NUL character, which no argument can, is refused here.
bool parseOptionList(const std::vector<OptionValue> &given, PlannerOptions *options,
                     std::string *error);

// The values of --start, --stop, --lat, --lon and --radius (and --band, and --tz when
// timeZone is not null) as typed. Returns true with *options set, or false with *error the
// command line's message for the first value that is refused (one line, no newline, without
// the program's name). The zone is only read here; findTimeZone looks it up.
bool parseSearchQuery(const std::string &start, const std::string &stop,
                      const std::string &latitude, const std::string &longitude,
                      const std::string &radius, bool band, const std::string *timeZone,
                      PlannerOptions *options, std::string *error);

// The command line's message refusing a point search the search ended with
// kova::Failure::kBeyondReach: the latitude as searched and the reach the Result gives (one
// line, no newline, without the program's name).
std::string swathReachRefusal(float latitude, double reachDeg);

#endif  // KOVA_SEARCH_QUERY_H
