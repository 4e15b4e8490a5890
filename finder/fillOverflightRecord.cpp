// fillOverflightRecord: one pass written into a freshly allocated OverflightRecord.
//
// Given:    orbit      the orbit number
//           lonMaxLat  L, degrees, as tested against the step table
//           pass       what examineOrbit decided: the range in whole km of the narrowest
//                      covering step, the segment and direction words
//           utText     form A UTC text of the UT instant (pass.utInstant), date in characters
//                      0 .. 9, "T" in 10, hour and minute in 11 .. 15
//           localText  form A UTC text of the local-time instant (pass.localInstant)
// Returned: record     every field set; utText "YYYY-MM-DD hh:mm" (the "T" made a blank),
//                      lmstText "hh:mm", next empty
// Notes:    The words are copied with their terminators (direction 2, segment 10
//           characters); the texts are cut at the minute.
#include <cstring>

#include "finder.h"

void fillOverflightRecord(OverflightRecord *record, int orbit, float lonMaxLat,
                          const PassDraft &pass, const char *utText, const char *localText) {
  record->orbit = orbit;
  record->rangeKm = pass.cover.rangeKm;
  record->lonMaxLat = lonMaxLat;
  std::memcpy(record->direction, pass.label.direction, 3);
  std::memcpy(record->segment, pass.label.segment, 11);
  std::memcpy(record->utText, utText, 16);
  record->utText[10] = ' ';
  record->utText[16] = '\0';
  std::memcpy(record->lmstText, localText + 11, 5);
  record->lmstText[5] = '\0';
  record->next = nullptr;
}
