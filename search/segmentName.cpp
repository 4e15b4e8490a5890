// kova::segmentName: the text of an orbit segment.
//
// Given:    segment
// Returned: "ascending" or "descending".
// Calls:    nothing.
#include "kova_search.h"

namespace kova {

const char *segmentName(Segment segment) {
  return segment == Segment::kAscending ? "ascending" : "descending";
}

}  // namespace kova
