// ics_checker: a strict reader of iCalendar files (RFC 5545), written for these tests so
// that the planner's calendar is judged by the standard's rules rather than by the code
// that wrote it. It checks the rules a calendar program relies on when importing:
//   - every line ends with CRLF; no bare CR or LF; no empty line; the file ends with CRLF;
//   - a physical line holds at most 75 octets; a continuation line starts with one space or
//     tab, and unfolding (removing CRLF and that character) gives the content lines;
//   - content line: name *(";" param) ":" value; names of letters, digits and '-'; param
//     values quoted or free of ';', ':', ',' and '"'; no control character in a value but
//     tab; valid UTF-8;
//   - BEGIN/END properly nested, VCALENDAR outermost and alone, VEVENT inside it;
//   - VCALENDAR: VERSION (2.0) and PRODID exactly once, CALSCALE (GREGORIAN) and METHOD
//     at most once;
//   - VEVENT: UID, DTSTAMP and DTSTART exactly once; not both DTEND and DURATION; at most
//     one SUMMARY, DESCRIPTION, GEO, TRANSP, DURATION; DTSTAMP and DTSTART in the UTC form
//     YYYYMMDDTHHMMSSZ with a real date and a time up to 23:59:60; DURATION by its grammar;
//     GEO two floats within -90 .. 90 and -180 .. 180; TRANSP OPAQUE or TRANSPARENT;
//   - TEXT values (SUMMARY, DESCRIPTION, LOCATION, COMMENT, X-WR-CALNAME): a backslash only
//     before another backslash, ';', ',', 'n' or 'N'; no unescaped ';' or ','; UIDs unique.
#include "ics_checker.h"

#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>

namespace ics {
namespace {

bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool validUtf8(const std::string &s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int more = 0;
    if (c < 0x80)
      more = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      more = 1;
    else if ((c & 0xF0) == 0xE0)
      more = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      more = 3;
    else
      return false;
    if (i + static_cast<std::size_t>(more) >= s.size() && more > 0) {
      return false;  // the character is cut off
    }
    for (int k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

bool utcDateTime(const std::string &v) {
  static const std::regex shape("^([0-9]{4})([0-9]{2})([0-9]{2})T([0-9]{2})([0-9]{2})([0-9]{2})Z$");
  std::smatch m;
  if (!std::regex_match(v, m, shape)) return false;
  const int year = std::atoi(m[1].str().c_str());
  const int month = std::atoi(m[2].str().c_str());
  const int day = std::atoi(m[3].str().c_str());
  const int hour = std::atoi(m[4].str().c_str());
  const int minute = std::atoi(m[5].str().c_str());
  const int second = std::atoi(m[6].str().c_str());
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day >= 1 && day <= length && hour <= 23 && minute <= 59 && second <= 60;
}

bool duration(const std::string &v) {
  static const std::regex shape("^[+-]?P(([0-9]+W)|([0-9]+D)?(T([0-9]+H)?([0-9]+M)?([0-9]+S)?)?)$");
  if (!std::regex_match(v, shape)) return false;
  const std::size_t t = v.find('T');
  if (t != std::string::npos && t + 1 == v.size()) return false;  // "T" needs a part
  return v.back() != 'P';                                         // "P" alone is empty
}

// Unescapes a TEXT value, or reports why it is not one.
bool text(const std::string &v, std::string *out, std::string *why) {
  out->clear();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '\\') {
      if (i + 1 == v.size()) {
        *why = "a backslash ends the value";
        return false;
      }
      const char e = v[++i];
      if (e == '\\' || e == ';' || e == ',') {
        *out += e;
      } else if (e == 'n' || e == 'N') {
        *out += '\n';
      } else {
        *why = std::string("the escape \\") + e + " is not one of \\\\ \\; \\, \\n";
        return false;
      }
    } else if (c == ';' || c == ',') {
      *why = std::string("an unescaped '") + c + "'";
      return false;
    } else {
      *out += c;
    }
  }
  return true;
}

bool isTextProperty(const std::string &name) {
  return name == "SUMMARY" || name == "DESCRIPTION" || name == "LOCATION" || name == "COMMENT" ||
         name == "X-WR-CALNAME";
}

}  // namespace

std::vector<std::string> read(const std::string &input, Calendar *calendar) {
  std::vector<std::string> problems;
  *calendar = Calendar{};

  // Physical lines.
  std::vector<std::string> physical;
  std::size_t pos = 0;
  int lineNumber = 0;
  while (pos < input.size()) {
    ++lineNumber;
    const std::size_t crlf = input.find("\r\n", pos);
    if (crlf == std::string::npos) {
      problems.push_back("the file does not end with CRLF");
      physical.push_back(input.substr(pos));
      break;
    }
    const std::string line = input.substr(pos, crlf - pos);
    if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos) {
      problems.push_back("line " + std::to_string(lineNumber) + ": a bare CR or LF");
    }
    if (line.size() > 75) {
      problems.push_back("line " + std::to_string(lineNumber) + ": " + std::to_string(line.size()) +
                         " octets, more than 75");
    }
    if (line.empty()) {
      problems.push_back("line " + std::to_string(lineNumber) + ": empty");
    }
    physical.push_back(line);
    pos = crlf + 2;
  }

  // Unfolding.
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < physical.size(); ++i) {
    const std::string &p = physical[i];
    if (!p.empty() && (p[0] == ' ' || p[0] == '\t')) {
      if (lines.empty()) {
        problems.push_back("the file begins with a continuation line");
        continue;
      }
      lines.back() += p.substr(1);
    } else {
      lines.push_back(p);
    }
  }

  std::vector<std::string> stack;
  Properties *current = nullptr;
  std::set<std::string> uids;
  bool ended = false;
  for (const std::string &line : lines) {
    if (!validUtf8(line)) {
      problems.push_back("not UTF-8: " + line);
      continue;
    }
    std::size_t i = 0;
    while (i < line.size() && isNameChar(line[i])) ++i;
    const std::string name = line.substr(0, i);
    if (name.empty()) {
      problems.push_back("no property name: " + line);
      continue;
    }
    while (i < line.size() && line[i] == ';') {  // parameters
      ++i;
      const std::size_t start = i;
      while (i < line.size() && isNameChar(line[i])) ++i;
      if (i == start || i >= line.size() || line[i] != '=') {
        problems.push_back("bad parameter: " + line);
        break;
      }
      ++i;
      if (i < line.size() && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
          problems.push_back("unclosed quoted parameter: " + line);
          break;
        }
        i = close + 1;
      } else {
        while (i < line.size() && line[i] != ';' && line[i] != ':' && line[i] != ',' &&
               line[i] != '"') {
          ++i;
        }
      }
    }
    if (i >= line.size() || line[i] != ':') {
      problems.push_back("no ':' after the name: " + line);
      continue;
    }
    const std::string value = line.substr(i + 1);
    for (char c : value) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
        problems.push_back("a control character in: " + line);
        break;
      }
    }
    if (ended) {
      problems.push_back("content after END:VCALENDAR: " + line);
      continue;
    }
    if (name == "BEGIN") {
      if (stack.empty() && value != "VCALENDAR") {
        problems.push_back("the outermost component is " + value);
      }
      if (!stack.empty() && stack.back() == "VCALENDAR" && value == "VCALENDAR") {
        problems.push_back("a VCALENDAR inside a VCALENDAR");
      }
      if (value == "VEVENT" && (stack.empty() || stack.back() != "VCALENDAR")) {
        problems.push_back("a VEVENT outside a VCALENDAR");
      }
      stack.push_back(value);
      if (value == "VCALENDAR") {
        current = &calendar->properties;
      } else if (value == "VEVENT") {
        calendar->events.emplace_back();
        current = &calendar->events.back();
      } else {
        current = nullptr;
      }
      continue;
    }
    if (name == "END") {
      if (stack.empty() || stack.back() != value) {
        problems.push_back("END:" + value + " does not close " +
                           (stack.empty() ? std::string("anything") : stack.back()));
        continue;
      }
      stack.pop_back();
      current =
          stack.empty() ? nullptr : (stack.back() == "VCALENDAR" ? &calendar->properties : nullptr);
      ended = stack.empty();
      continue;
    }
    if (stack.empty()) {
      problems.push_back("a property outside every component: " + line);
      continue;
    }
    std::string stored = value;
    if (isTextProperty(name)) {
      std::string why;
      if (!text(value, &stored, &why)) {
        problems.push_back(name + ": " + why + ": " + value);
      }
    }
    if (current != nullptr) {
      (*current)[name].push_back(stored);
    }
  }
  if (!ended) {
    problems.push_back("the VCALENDAR is not closed");
  }

  // Cardinalities and values.
  const auto count = [](const Properties &p, const std::string &name) {
    const auto it = p.find(name);
    return it == p.end() ? std::size_t{0} : it->second.size();
  };
  const Properties &cal = calendar->properties;
  if (count(cal, "VERSION") != 1 || cal.at("VERSION")[0] != "2.0") {
    problems.push_back("VCALENDAR needs exactly one VERSION:2.0");
  }
  if (count(cal, "PRODID") != 1) problems.push_back("VCALENDAR needs exactly one PRODID");
  if (count(cal, "CALSCALE") > 1 ||
      (count(cal, "CALSCALE") == 1 && cal.at("CALSCALE")[0] != "GREGORIAN")) {
    problems.push_back("CALSCALE, at most once, must be GREGORIAN");
  }
  if (count(cal, "METHOD") > 1) problems.push_back("more than one METHOD");
  for (std::size_t e = 0; e < calendar->events.size(); ++e) {
    const Properties &ev = calendar->events[e];
    const std::string where = "event " + std::to_string(e + 1) + ": ";
    for (const char *once : {"UID", "DTSTAMP", "DTSTART"}) {
      if (count(ev, once) != 1) problems.push_back(where + "needs exactly one " + once);
    }
    for (const char *most : {"SUMMARY", "DESCRIPTION", "GEO", "TRANSP", "DURATION", "DTEND"}) {
      if (count(ev, most) > 1) problems.push_back(where + "more than one " + most);
    }
    if (count(ev, "DTEND") > 0 && count(ev, "DURATION") > 0) {
      problems.push_back(where + "both DTEND and DURATION");
    }
    for (const char *stamp : {"DTSTAMP", "DTSTART"}) {
      if (count(ev, stamp) == 1 && !utcDateTime(ev.at(stamp)[0])) {
        problems.push_back(where + stamp + " is not a UTC date-time: " + ev.at(stamp)[0]);
      }
    }
    if (count(ev, "DURATION") == 1 && !duration(ev.at("DURATION")[0])) {
      problems.push_back(where + "bad DURATION " + ev.at("DURATION")[0]);
    }
    if (count(ev, "GEO") == 1) {
      static const std::regex geo("^([+-]?[0-9]+(\\.[0-9]+)?);([+-]?[0-9]+(\\.[0-9]+)?)$");
      std::smatch m;
      const std::string &g = ev.at("GEO")[0];
      if (!std::regex_match(g, m, geo) || std::fabs(std::atof(m[1].str().c_str())) > 90.0 ||
          std::fabs(std::atof(m[3].str().c_str())) > 180.0) {
        problems.push_back(where + "bad GEO " + g);
      }
    }
    if (count(ev, "TRANSP") == 1 && ev.at("TRANSP")[0] != "OPAQUE" &&
        ev.at("TRANSP")[0] != "TRANSPARENT") {
      problems.push_back(where + "bad TRANSP " + ev.at("TRANSP")[0]);
    }
    if (count(ev, "UID") == 1 && !uids.insert(ev.at("UID")[0]).second) {
      problems.push_back(where + "UID " + ev.at("UID")[0] + " used twice");
    }
  }
  return problems;
}

}  // namespace ics
