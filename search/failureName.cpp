// kova::failureName: the name of a search's failure code.
//
// Given:    failure  a Result's failure code
// Returned: (function) "none", "values", "dates", "beyond_reach", "bounds", "tables",
//           "conversion" or "stopped": a fixed word for each code, the same in every
//           front end (the server's JSON names failures with it)
// Calls:    nothing.
#include "kova_search.h"

namespace kova {

const char *failureName(Failure failure) {
  switch (failure) {
    case Failure::kNone:
      return "none";
    case Failure::kValues:
      return "values";
    case Failure::kDates:
      return "dates";
    case Failure::kBeyondReach:
      return "beyond_reach";
    case Failure::kBounds:
      return "bounds";
    case Failure::kTables:
      return "tables";
    case Failure::kConversion:
      return "conversion";
    case Failure::kStopped:
      return "stopped";
  }
  return "none";
}

}  // namespace kova
