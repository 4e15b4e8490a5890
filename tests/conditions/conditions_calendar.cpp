// conditions_calendar: a small iCalendar file made of the conditions library's lines, for
// calendar_check.py to read back with an independent reader.
//
//   conditions_calendar EVENTS_FILE
//
// Each row of EVENTS_FILE is NAME<TAB>LATITUDE<TAB>LONGITUDE<TAB>MINUTES<TAB>DESCRIPTION
// ("\n" in a text for a line break, "\\" for a backslash; lines starting with '#' are
// skipped). Writes on standard output one VCALENDAR holding an event per row, an hour apart
// from 2011-11-15T02:02:12Z: its LOCATION and GEO (icsLocationLines) and its reminder
// (icsAlarmLines), each line folded at 75 octets with CRLF line ends as a calendar writer
// folds the library's unfolded lines. Exit 1 when the file cannot be read or a row is
// malformed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kova_conditions.h"

namespace {

// "\n" and "\\" of the fixture's texts.
std::string unescaped(const std::string &text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\\' && k + 1 < text.size() && (text[k + 1] == 'n' || text[k + 1] == '\\')) {
      out += text[k + 1] == 'n' ? '\n' : '\\';
      ++k;
    } else {
      out += text[k];
    }
  }
  return out;
}

std::vector<std::string> splitTabs(const std::string &line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// One content line folded as RFC 5545 has it: at most 75 octets per line, continuation lines
// starting with a space, never inside a UTF-8 character.
void writeFolded(const std::string &line) {
  std::size_t pos = 0;
  std::size_t room = 75;
  while (line.size() - pos > room) {
    std::size_t cut = pos + room;
    while (cut > pos + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    std::fputs((line.substr(pos, cut - pos) + "\r\n ").c_str(), stdout);
    pos = cut;
    room = 74;
  }
  std::fputs((line.substr(pos) + "\r\n").c_str(), stdout);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: conditions_calendar EVENTS_FILE\n");
    return 1;
  }
  std::ifstream events(argv[1]);
  if (!events) {
    std::fprintf(stderr, "conditions_calendar: cannot read %s\n", argv[1]);
    return 1;
  }
  writeFolded("BEGIN:VCALENDAR");
  writeFolded("VERSION:2.0");
  writeFolded("PRODID:-//KOVA//conditions test//EN");
  std::string line;
  int row = 0;
  while (std::getline(events, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = splitTabs(line);
    if (f.size() != 5) {
      std::fprintf(stderr, "conditions_calendar: malformed row: %s\n", line.c_str());
      return 1;
    }
    const float latitude = std::strtof(f[1].c_str(), nullptr);
    const float longitude = std::strtof(f[2].c_str(), nullptr);
    const int minutes = std::atoi(f[3].c_str());
    char start[32];
    std::snprintf(start, sizeof start, "20111115T%02d0212Z", 2 + row);
    writeFolded("BEGIN:VEVENT");
    writeFolded("UID:conditions-test-" + std::to_string(row) + "@kova");
    writeFolded("DTSTAMP:20111101T000000Z");
    writeFolded(std::string("DTSTART:") + start);
    writeFolded("DURATION:PT1M");
    writeFolded("SUMMARY:" + kova::icsTextValue("Pass " + std::to_string(row)));
    for (const std::string &l : kova::icsLocationLines(unescaped(f[0]), latitude, longitude)) {
      writeFolded(l);
    }
    for (const std::string &l : kova::icsAlarmLines(minutes, unescaped(f[4]))) writeFolded(l);
    writeFolded("END:VEVENT");
    ++row;
  }
  writeFolded("END:VCALENDAR");
  return 0;
}
