// directionText: the direction from a point to a pass's ground track, as the machine formats
// write it.
//
// Given:    direction   the pass's direction
// Returned: (value)     "NE", "NW", "SE", "SW", or "" for a point within 20 km of the track
#include "sites.h"

std::string directionText(kova::Direction direction) {
  switch (direction) {
    case kova::Direction::kNE:
      return "NE";
    case kova::Direction::kNW:
      return "NW";
    case kova::Direction::kSE:
      return "SE";
    case kova::Direction::kSW:
      return "SW";
    case kova::Direction::kNone:
      break;
  }
  return "";
}
