// icsContentLine: one iCalendar content line, folded (RFC 5545, 3.1).
//
// Given:    line    the unfolded content line, without a line end
// Returned: (value) the line with CRLF at its end; a line longer than 75 octets is broken
//                   with CRLF and one space before the 76th octet, and each continuation
//                   holds at most 74 more (its leading space counts)
// Notes:    A break never falls between the octets of one UTF-8 character, nor just after
//           the backslash of an escape (for a human reader's sake; unfolding restores the
//           line either way). Site names make multi-octet characters common here.
#include "formats.h"

namespace kova {

namespace {
constexpr std::size_t kMaxLineOctets = 75;
}  // namespace

std::string icsContentLine(const std::string &line) {
  std::string out;
  std::size_t pos = 0;
  std::size_t room = kMaxLineOctets;
  while (line.size() - pos > room) {
    std::size_t cut = pos + room;
    while (cut > pos + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    std::size_t slashes = 0;
    while (cut - slashes > pos && line[cut - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 1 && cut - 1 > pos) --cut;
    out += line.substr(pos, cut - pos);
    out += "\r\n ";
    pos = cut;
    room = kMaxLineOctets - 1;
  }
  out += line.substr(pos);
  out += "\r\n";
  return out;
}

}  // namespace kova
