// conditionsJsonObject: the conditions a run applied, as a JSON object.
//
// Given:    conditions  the request's conditions (--segment, --lmst, --ut, --sun-above,
//                       --sun-below)
// Returned: (value)     {"segment": "descending", "lmst": "18:00-06:00", "ut": "...",
//                       "sun_above_deg": -6, "sun_below_deg": 10}, each member only when its
//                       condition is set, in that order; {} when none is
// Calls:    jsonQuoted, timeWindowText, shortestReal.
#include "formats.h"

namespace kova {

std::string conditionsJsonObject(const PassConditions &conditions) {
  std::string members;
  const auto add = [&members](const char *name, const std::string &value) {
    members += (members.empty() ? "\"" : ", \"") + std::string(name) + "\": " + value;
  };
  if (conditions.segment) {
    add("segment", *conditions.segment == Segment::kAscending ? "\"ascending\"" : "\"descending\"");
  }
  if (conditions.lmst) add("lmst", jsonQuoted(timeWindowText(*conditions.lmst)));
  if (conditions.ut) add("ut", jsonQuoted(timeWindowText(*conditions.ut)));
  if (conditions.sunAbove) add("sun_above_deg", shortestReal(*conditions.sunAbove));
  if (conditions.sunBelow) add("sun_below_deg", shortestReal(*conditions.sunBelow));
  return "{" + members + "}";
}

}  // namespace kova
