// plan_texts.h: the words the option reader and the validator share, so that a value read
// from text and a value given directly are refused with the same message (internal to the
// planning library).
#ifndef KOVA_PLAN_TEXTS_H
#define KOVA_PLAN_TEXTS_H

#include <string>

#include "mission.h"
#include "plan.h"

namespace kova {
namespace plantext {

// "--NAME: SHOWN is outside LO .. HI": a number out of its range, shown as typed (or in its
// shortest form when it was given as a value).
inline std::string outside(const std::string &name, const std::string &shown, float lo, float hi) {
  return "--" + name + ": " + shown + " is outside " + shortestReal(lo) + " .. " + shortestReal(hi);
}

// A date that is not one, or before the mission's first year.
inline std::string notADate(const std::string &name, const std::string &shown) {
  return "--" + name + ": '" + shown + "' is not a date YYYY-MM-DD (such as 2011-11-15)";
}
inline std::string beforeMission(const std::string &name, const std::string &shown) {
  return "--" + name + ": " + shown + " lies before 1997 (the mission began on 1997-12-07)";
}

inline std::string badThreads(const std::string &shown) {
  return "--threads: '" + shown + "' is not a whole number from 1 to " +
         std::to_string(mission::kMaxThreads);
}
inline std::string badShard(const std::string &shown) {
  return "--shard: '" + shown +
         "' is not K/N with 1 <= K <= N <= " + std::to_string(mission::kMaxShards) +
         " (such as 2/8)";
}

// Whether a value lies in lo .. hi (a NaN does not).
inline bool within(float value, float lo, float hi) { return value >= lo && value <= hi; }

}  // namespace plantext
}  // namespace kova

#endif  // KOVA_PLAN_TEXTS_H
