// conditionsText: the conditions of a run in words, for a front end to show once.
//
// Given:    conditions  the conditions set
// Returned: (function)  the members set, in this order, joined by ", ": "segment
//                       descending", "lmst 18:00-06:00", "ut 08:00-17:00", "sun above -6
//                       deg", "sun below 10 deg"; empty when no condition is set
// Notes:    The degrees are written in the shortest text that reads back as the same
//           double; the windows as they are typed (timeWindowText), start in, end out.
// Calls:    segmentName, timeWindowText.
#include <charconv>

#include "kova_conditions.h"

namespace kova {

namespace {

std::string degreesText(double value) {
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr) + " deg";
}

void add(std::string *text, const std::string &part) {
  if (!text->empty()) *text += ", ";
  *text += part;
}

}  // namespace

std::string conditionsText(const PassConditions &conditions) {
  std::string text;
  if (conditions.segment) add(&text, std::string("segment ") + segmentName(*conditions.segment));
  if (conditions.lmst) add(&text, "lmst " + timeWindowText(*conditions.lmst));
  if (conditions.ut) add(&text, "ut " + timeWindowText(*conditions.ut));
  if (conditions.sunAbove) add(&text, "sun above " + degreesText(*conditions.sunAbove));
  if (conditions.sunBelow) add(&text, "sun below " + degreesText(*conditions.sunBelow));
  return text;
}

}  // namespace kova
