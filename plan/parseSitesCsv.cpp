// parseSitesCsv: the sites of a sites file, read strictly.
//
// Given:    bytes              the whole file
//           defaultRadius      --radius, km, for the sites without a radius_km of their own
//                              (none: --radius was not given)
// Returned: *sites   one Site per data row, in the file's order (written on success only)
//           *error   on failure, one line: "line L, column C (header name): what is wrong",
//                    or "line L: ..." for a fault of a whole row, naming the value and what
//                    was expected
//           (function) true when every row was read
// Notes:    The records are read by kova_io::CsvRecordReader, which the observations file
//           shares. The file is CSV as RFC 4180 has it, in UTF-8: fields separated by commas,
//           records by CRLF or LF (the last record's line end is optional); a field in
//           double quotes may hold commas, line breaks and doubled quotes. An optional
//           byte-order mark is skipped. Refused: a quote inside an unquoted field, anything
//           but a comma or a line end after a closing quote, a quoted field never closed, a
//           carriage return not followed by a line feed outside quotes, a NUL byte, bytes
//           that are not UTF-8, and a physical line longer than kMaxSitesLineBytes.
//           Lines holding nothing at all are skipped (a blank line is never a site); every
//           other row must have as many fields as the header row.
//           The first row is the header. Its names are compared without surrounding blanks
//           and without regard to case: lat or latitude and lon or longitude are required,
//           name and radius_km are optional, any other column is ignored; a column named
//           twice is refused. Values: latitude, longitude and radius are read as the command
//           line reads them (parseStrictReal, surrounding spaces and tabs allowed), held in
//           single precision and checked there: -90 .. 90, -360 .. 360, 0 .. 800 km. An
//           empty radius_km, or none, takes --radius; without --radius every site needs
//           its own. A site's name is its name field as written; with no name column or an
//           empty name it is the site's 1-based data-row number (blank lines not counted).
//           A header without lat or lon that is one field holding a semicolon or a tab
//           (and so no comma) is named as written with that separator.
//           An empty file, or one with a header row and no data row, is refused. A header
//           name or a value a message quotes is shown on one line, control characters
//           escaped, and cut after 40 bytes.
//           Calls: kova_io::CsvRecordReader, parseStrictReal, shortestReal.
#include <cmath>

#include "csv_records.h"
#include "mission.h"
#include "plan.h"

namespace kova {

namespace {

using kova_io::CsvField;
using kova_io::CsvRecord;

std::string where(int line, std::size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string hexByte(unsigned char c) {
  const char *digits = "0123456789ABCDEF";
  return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

// A header name or a value as a message shows it: on one line (control characters as \n, \r,
// \t or \xNN) and at most kShownLength bytes of it (then "...", cut between characters).
constexpr std::size_t kShownLength = 40;
std::string shown(const std::string &text) {
  std::string out;
  std::size_t i = 0;
  for (; i < text.size() && i < kShownLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x" + hexByte(c).substr(2);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    out += "...";
  }
  return out;
}

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string lowered(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

enum Column { kLat, kLon, kName, kRadius, kColumnKinds };

struct Header {
  int index[kColumnKinds] = {-1, -1, -1, -1};
  std::vector<std::string> names;  // as written, trimmed
};

bool readHeader(const CsvRecord &record, Header *header, std::string *error) {
  for (std::size_t c = 0; c < record.fields.size(); ++c) {
    const std::string name = trimmed(record.fields[c].text);
    header->names.push_back(name);
    const std::string key = lowered(name);
    int kind = -1;
    if (key == "lat" || key == "latitude") kind = kLat;
    if (key == "lon" || key == "longitude") kind = kLon;
    if (key == "name") kind = kName;
    if (key == "radius_km") kind = kRadius;
    if (kind < 0) continue;
    if (header->index[kind] >= 0) {
      *error = where(record.fields[c].line, c + 1) + " (" + shown(name) + "): column " +
               shown(header->names[static_cast<std::size_t>(header->index[kind])]) +
               " already gives it (column " + std::to_string(header->index[kind] + 1) + ")";
      return false;
    }
    header->index[kind] = static_cast<int>(c);
  }
  const char *missing = header->index[kLat] < 0   ? "lat (or latitude)"
                        : header->index[kLon] < 0 ? "lon (or longitude)"
                                                  : nullptr;
  if (missing != nullptr) {
    *error = "line " + std::to_string(record.line) + ": the header row has no column " + missing +
             "; it must name at least lat and lon";
    // A header of one field that holds a semicolon or a tab is a file written with another
    // separator (a spreadsheet's export in many locales, or a TSV file).
    if (record.fields.size() == 1) {
      const std::string &only = record.fields.front().text;
      const char *separator = only.find(';') != std::string::npos    ? "semicolons (';')"
                              : only.find('\t') != std::string::npos ? "tabs"
                                                                     : nullptr;
      if (separator != nullptr) {
        *error += std::string("; its names are separated by ") + separator +
                  ", but a sites file separates its fields with commas";
      }
    }
    return false;
  }
  return true;
}

// A number of one field within lo .. hi, in single precision. An empty field gives false
// with *empty set and no error.
bool readValue(const CsvRecord &record, const Header &header, int kind, float lo, float hi,
               const char *expected, float *value, bool *empty, std::string *error) {
  const std::size_t c = static_cast<std::size_t>(header.index[kind]);
  const CsvField &field = record.fields[c];
  const std::string label = where(field.line, c + 1) + " (" + shown(header.names[c]) + "): ";
  const std::string text = trimmed(field.text);
  *empty = text.empty();
  if (*empty) {
    *error = label + "empty; " + expected + " was expected";
    return false;
  }
  double parsed = 0.0;
  if (!parseStrictReal(text.c_str(), &parsed)) {
    *error = label + "'" + shown(text) + "' is not a number (" + expected + " was expected)";
    return false;
  }
  const float v = static_cast<float>(parsed);
  if (std::isnan(v) || v < lo || v > hi) {
    *error = label + shown(text) + " is outside " + shortestReal(lo) + " .. " + shortestReal(hi);
    return false;
  }
  *value = v;
  return true;
}

}  // namespace

bool parseSitesCsv(const std::string &bytes, std::optional<float> defaultRadius,
                   std::vector<Site> *sites, std::string *error) {
  kova_io::CsvRecordReader reader(bytes, mission::kMaxSitesLineBytes, "a sites file");
  CsvRecord record;
  bool done = false;
  bool haveHeader = false;
  Header header;
  std::vector<Site> read;
  for (;;) {
    if (!reader.next(&record, &done, error)) return false;
    if (done) break;
    if (record.fields.size() == 1 && record.fields[0].text.empty() && !record.fields[0].quoted) {
      continue;  // a line holding nothing (a lone "" is a field, and a ragged row)
    }
    if (!haveHeader) {
      if (!readHeader(record, &header, error)) return false;
      if (header.index[kRadius] < 0 && !defaultRadius) {
        *error = "line " + std::to_string(record.line) +
                 ": the header row has no column radius_km and no --radius is given; "
                 "give a search radius";
        return false;
      }
      haveHeader = true;
      continue;
    }
    const std::size_t columns = header.names.size();
    const std::size_t fields = record.fields.size();
    if (fields < columns) {
      *error = where(record.fields.back().line, fields + 1) + " (" + shown(header.names[fields]) +
               "): the row ends after " + std::to_string(fields) +
               " fields, but the header row has " + std::to_string(columns) + " columns";
      return false;
    }
    if (fields > columns) {
      *error = where(record.fields[columns].line, columns + 1) +
               ": the row has more fields than the header row's " + std::to_string(columns) +
               " columns";
      return false;
    }
    Site site;
    site.line = record.line;
    bool empty = false;
    if (!readValue(record, header, kLat, mission::kMinLatitude, mission::kMaxLatitude,
                   "a latitude in degrees", &site.latitude, &empty, error) ||
        !readValue(record, header, kLon, mission::kMinLongitude, mission::kMaxLongitude,
                   "a longitude in degrees", &site.longitude, &empty, error)) {
      return false;
    }
    site.radius = defaultRadius.value_or(0.0f);
    if (header.index[kRadius] >= 0 &&
        !readValue(record, header, kRadius, mission::kMinRadiusKm, mission::kMaxRadiusKm,
                   "a radius in km", &site.radius, &empty, error)) {
      if (!empty) return false;
      if (!defaultRadius) {
        *error += " (no --radius is given)";
        return false;
      }
      site.radius = *defaultRadius;
    }
    const std::string rowNumber = std::to_string(read.size() + 1);
    site.name = rowNumber;
    if (header.index[kName] >= 0) {
      const std::string &name = record.fields[static_cast<std::size_t>(header.index[kName])].text;
      if (!name.empty()) site.name = name;
    }
    read.push_back(std::move(site));
  }
  if (!haveHeader) {
    *error =
        "the file is empty; a header row naming lat and lon, then one row per site, "
        "was expected";
    return false;
  }
  if (read.empty()) {
    *error = "no sites: the file has a header row but no data row";
    return false;
  }
  *sites = std::move(read);
  return true;
}

}  // namespace kova
