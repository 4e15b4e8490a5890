// ics_checker.h: a strict reader of iCalendar files (RFC 5545), for the planner's tests.
#ifndef KOVA_TESTS_ICS_CHECKER_H
#define KOVA_TESTS_ICS_CHECKER_H

#include <map>
#include <string>
#include <vector>

namespace ics {

// One component's properties: name -> values, in file order; TEXT values unescaped.
using Properties = std::map<std::string, std::vector<std::string>>;

struct Calendar {
  Properties properties;           // of the VCALENDAR
  std::vector<Properties> events;  // one per VEVENT, in file order
};

// Reads text as an iCalendar file and lists every rule it breaks (empty when it breaks
// none): CRLF line ends only, physical lines of at most 75 octets, folding, the content-line
// grammar, BEGIN/END nesting, the properties each component must have once and may have at
// most once, UTC DATE-TIME and DURATION values, TEXT escapes, GEO ranges, unique UIDs.
std::vector<std::string> read(const std::string &text, Calendar *calendar);

}  // namespace ics

#endif  // KOVA_TESTS_ICS_CHECKER_H
