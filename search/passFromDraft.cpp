// passFromDraft: the Pass of a covered orbit, from the search's draft and the texts of its
// two instants.
//
// Given:    orbit, lonMaxLat, orbitTime  the orbit, its L (degrees) and T (TaiSeconds)
//           draft      what the search decided (examineOrbit): step, words, crossing
//           words      the search's words, which the draft's label points at
//           utc, local the form A UTC texts of the draft's UT and local-time instants
// Returned: (value)    the Pass: orbit, range, segment and direction as enumerations (the
//                      direction none for the search's word within 20 km), L, T, the crossing
//                      at full precision, the UT text "YYYY-MM-DD hh:mm" and the local time
//                      "hh:mm", cut from the texts as the programs print them
// Notes:    One definition for kova::Search::find and kova::PointSearcher, so that both give
//           the same passes.
// Calls:    nothing.
#include <cstring>

#include "pass_search.h"
#include "search_impl.h"

namespace kova {

namespace {

Direction directionOf(const PassLabel &label, const PassWords &words) {
  if (label.direction == words.noDirection) return Direction::kNone;
  const bool north = label.direction[0] == 'N';
  const bool east = label.direction[1] == 'E';
  if (north) return east ? Direction::kNE : Direction::kNW;
  return east ? Direction::kSE : Direction::kSW;
}

}  // namespace

Pass passFromDraft(int orbit, float lonMaxLat, double orbitTime, const PassDraft &draft,
                   const PassWords &words, const char *utc, const char *local) {
  Pass p{};
  p.orbit = orbit;
  p.rangeKm = draft.cover.rangeKm;
  p.segment = draft.label.segment == words.ascending ? Segment::kAscending : Segment::kDescending;
  p.direction = directionOf(draft.label, words);
  p.lonMaxLat = lonMaxLat;
  p.orbitTime = orbitTime;
  p.crossingTai = draft.crossing;
  std::memcpy(p.utText, utc, 16);
  p.utText[10] = ' ';
  p.utText[16] = '\0';
  std::memcpy(p.lmstText, local + 11, 5);
  p.lmstText[5] = '\0';
  return p;
}

}  // namespace kova
