// parseSegment: the segment a condition asks for, by its word.
//
// Given:    text      the value as typed
// Returned: *segment  Segment::kAscending for "ascending", kDescending for "descending"
//                     (written on success only)
//           *problem  on failure: code kBadSegment and "'TEXT' is not one of ascending,
//                     descending"
//           (function) true for exactly one of the two words (lower case, as the outputs
//                     write them)
// Notes:    The descending segment is the report's: the search also names an orbit whose two
//           segments both cover the point descending, so such a pass meets "descending".
// Calls:    nothing.
#include "kova_conditions.h"
#include "quoted_value.h"

namespace kova {

bool parseSegment(const std::string &text, Segment *segment, ConditionProblem *problem) {
  if (text == "ascending") {
    *segment = Segment::kAscending;
    return true;
  }
  if (text == "descending") {
    *segment = Segment::kDescending;
    return true;
  }
  problem->code = ConditionError::kBadSegment;
  problem->message = conditions_detail::quotedValue(text) + " is not one of ascending, descending";
  return false;
}

}  // namespace kova
