// classifyPass: the segment word and the direction from the point to the ground track.
//
// Given:    cover      the narrowest covering step of the orbit (narrowestCoveringStep)
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees
//           latitude   the latitude the user gave, degrees (single precision)
//           words      the search's segment words and its word for a pass within 20 km
// Returned: (value)    {segment word, direction word}
// Notes:    Hit value 1 is an ascending pass; 2, and 3 (both segments cover), descending.
//           The direction follows from where L lies in the margin between the upper limit
//           of the narrowest covering step (U, or D descending) and that of the next
//           narrower step (U', D'): in the upper margin the point lies between the two
//           swaths' northern edges (ascending: the track passes south-east of it) or their
//           southern edges (descending: north-east); otherwise it lies in a lower margin
//           (north-west, south-west). With d = U - U' in single precision, d < 0 means the
//           upper limits wrapped across +-180, and the upper margin is then the union of the
//           two ends, L <= U or L >= U'. d = 0 means the narrower swath's upper limit did not
//           move (its edge no longer reaches the point's latitude): the margin is empty and
//           only an L on the limit itself reads as upper.
//           Beyond 35 degrees of latitude the track always lies toward the equator: south
//           (SE, SW) north of 35, north (NW, NE) south of -35. Last, a pass whose range is
//           20 km gets the search's own word for no direction, whatever was chosen.
#include "pass_search.h"

namespace {

constexpr float kFixedDirectionLat = 35.0f;  // degrees

// True when L lies in the upper margin between `upper` (narrowest covering step) and
// `narrower` (next narrower step); only a negative difference is a wrap across +-180.
bool inUpperMargin(float lon, float upper, float narrower) {
  const float d = upper - narrower;
  if (d < 0.0f) {
    return lon <= upper || lon >= narrower;
  }
  return narrower <= lon && lon <= upper;
}

}  // namespace

PassLabel classifyPass(const StepCover &cover, float lonMaxLat, float latitude,
                       const PassWords &words) {
  PassLabel label;
  if (cover.segment == 1) {
    label.segment = words.ascending;
    label.direction =
        inUpperMargin(lonMaxLat, cover.ascUpper, cover.ascUpperNarrower) ? "SE" : "NW";
    if (latitude > kFixedDirectionLat) {
      label.direction = "SE";
    }
    if (latitude < -kFixedDirectionLat) {
      label.direction = "NW";
    }
  } else {
    label.segment = words.descending;
    label.direction =
        inUpperMargin(lonMaxLat, cover.descUpper, cover.descUpperNarrower) ? "NE" : "SW";
    if (latitude > kFixedDirectionLat) {
      label.direction = "SW";
    }
    if (latitude < -kFixedDirectionLat) {
      label.direction = "NE";
    }
  }
  if (cover.rangeKm == 20) {
    label.direction = words.noDirection;
  }
  return label;
}
