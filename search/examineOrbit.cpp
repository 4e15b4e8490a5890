// examineOrbit: whether an orbit yields a pass, and everything about it but its texts.
//
// Given:    table      the search's step table
//           lonMaxLat  L, the orbit's maximum-latitude longitude, degrees
//           orbitTime  T, the orbit's time, TaiSeconds
//           latitude, longitude  the point as the user gave it, degrees (the band search
//                      passes them too: they fix the direction beyond 35 degrees, the
//                      relative longitude and the local time)
//           words      the search's segment words and its word for a pass within 20 km
// Returned: pass       when the orbit is covered: its narrowest covering step, segment and
//                      direction words, and the UT and local-time instants to convert
//           (value)    true when the swath of the widest step covers; false, *pass left as
//                      it was, when the orbit yields no record
// Notes:    The instants are computed, and crossingMinutes called, only for a covered orbit.
// Calls:    narrowestCoveringStep, classifyPass, passInstants.
#include "pass_search.h"

bool examineOrbit(const StepTable &table, float lonMaxLat, double orbitTime, float latitude,
                  float longitude, const PassWords &words, PassDraft *pass) {
  StepCover cover;
  if (narrowestCoveringStep(table, lonMaxLat, &cover) == 0) {
    return false;
  }
  pass->cover = cover;
  pass->label = classifyPass(cover, lonMaxLat, latitude, words);
  passInstants(longitude, lonMaxLat, orbitTime, &pass->crossing, &pass->utInstant,
               &pass->localInstant);
  return true;
}
