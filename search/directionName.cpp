// kova::directionName: the text of a direction from the point to the ground track.
//
// Given:    direction
// Returned: "NE", "NW", "SE", "SW", or "" for Direction::kNone (within 20 km).
// Calls:    nothing.
#include "kova_search.h"

namespace kova {

const char *directionName(Direction direction) {
  switch (direction) {
    case Direction::kNE:
      return "NE";
    case Direction::kNW:
      return "NW";
    case Direction::kSE:
      return "SE";
    case Direction::kSW:
      return "SW";
    case Direction::kNone:
      break;
  }
  return "";
}

}  // namespace kova
