// passInstants: the instants of a pass whose UTC texts give its UT and local time.
//
// Given:    longitude    the point's longitude as the user gave it, degrees (not normalised)
//           lonMaxLat    L, the orbit's maximum-latitude longitude, degrees
//           orbitTime    T, the orbit's time, TaiSeconds
// Returned: crossing     t, the crossing instant, full precision
//           utInstant    t + 30 s, with t = minutes * 60 + T the crossing instant
//                        (TaiSeconds) and minutes = crossingMinutes(relative longitude)
//           localInstant t2 + 30 s, with t2 = (longitude * 3600) / 15 + t: the crossing
//                        shifted by 240 s per degree east, so that its UTC clock reads the
//                        local mean solar time at the point
// Notes:    Double precision from the single-precision minutes and longitude, in the order
//           written. The 30 s make the text cut at the minute round to the nearest minute.
//           A longitude and the same longitude +-360 give instants a whole day apart, hence
//           the same clock time unless a leap second lies between them.
// Calls:    passCrossing, kova::localMeanSolarTai.
#include "kova_search.h"
#include "pass_search.h"

namespace {
constexpr double kRoundToMinute = 30.0;  // s
}  // namespace

void passInstants(float longitude, float lonMaxLat, double orbitTime, double *crossingOut,
                  double *utInstant, double *localInstant) {
  const double crossing = passCrossing(longitude, lonMaxLat, orbitTime);
  const double local = kova::localMeanSolarTai(longitude, crossing);
  *crossingOut = crossing;
  *utInstant = crossing + kRoundToMinute;
  *localInstant = local + kRoundToMinute;
}
