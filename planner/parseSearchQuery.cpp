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
// Notes:    The values are read by parseOptionList in the order of the command line's
//           synopsis, so that every rule (strict dates and numbers, the ranges, the start
//           not after the stop) and every message is the command line's own.
// Calls:    parseOptionList.
#include "search_query.h"

bool parseSearchQuery(const std::string &start, const std::string &stop,
                      const std::string &latitude, const std::string &longitude,
                      const std::string &radius, bool band, const std::string *timeZone,
                      PlannerOptions *options, std::string *error) {
  std::vector<OptionValue> given = {{"start", true, start},
                                    {"stop", true, stop},
                                    {"lat", true, latitude},
                                    {"lon", true, longitude},
                                    {"radius", true, radius}};
  if (band) {
    given.push_back({"band", false, ""});
  }
  if (timeZone != nullptr) {
    given.push_back({"tz", true, *timeZone});
  }
  return parseOptionList(given, options, error);
}
