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
// Notes:    The records are read by kova_io::CsvRecordReader and the header by
//           kova_io::CsvHeader, which the observations file shares. The file is CSV as RFC
//           4180 has it, in UTF-8: fields separated by commas, records by CRLF or LF (the
//           last record's line end is optional); a field in double quotes may hold commas,
//           line breaks and doubled quotes. An optional byte-order mark is skipped. Refused: a quote inside an unquoted field, anything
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
//           Calls: kova_io::CsvRecordReader, kova_io::CsvHeader, kova_io::shownText,
//           parseStrictReal, shortestReal.
#include <cmath>

#include "csv_records.h"
#include "mission.h"
#include "plan.h"
#include "shown_text.h"

namespace kova {

namespace {

using kova_io::CsvHeader;
using kova_io::CsvRecord;
using kova_io::shownText;

enum Column { kLat, kLon, kName, kRadius };

// The header row: its names, then lat and lon required.
bool readHeader(const CsvRecord &record, CsvHeader *header, std::string *error) {
  if (!header->read(record, error)) return false;
  const char *missing = !header->has(kLat)   ? "lat (or latitude)"
                        : !header->has(kLon) ? "lon (or longitude)"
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
bool readValue(const CsvRecord &record, const CsvHeader &header, int kind, float lo, float hi,
               const char *expected, float *value, bool *empty, std::string *error) {
  const std::string label = header.label(record, kind);
  const std::string text = header.text(record, kind);
  *empty = text.empty();
  if (*empty) {
    *error = label + "empty; " + expected + " was expected";
    return false;
  }
  double parsed = 0.0;
  if (!parseStrictReal(text.c_str(), &parsed)) {
    *error = label + "'" + shownText(text) + "' is not a number (" + expected + " was expected)";
    return false;
  }
  const float v = static_cast<float>(parsed);
  if (std::isnan(v) || v < lo || v > hi) {
    *error =
        label + shownText(text) + " is outside " + shortestReal(lo) + " .. " + shortestReal(hi);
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
  CsvHeader header({{"lat", "latitude"}, {"lon", "longitude"}, {"name"}, {"radius_km"}});
  std::vector<Site> read;
  for (;;) {
    if (!reader.next(&record, &done, error)) return false;
    if (done) break;
    if (record.blank()) continue;  // a line holding nothing (a lone "" is a ragged row)
    if (!haveHeader) {
      if (!readHeader(record, &header, error)) return false;
      if (!header.has(kRadius) && !defaultRadius) {
        *error = "line " + std::to_string(record.line) +
                 ": the header row has no column radius_km and no --radius is given; "
                 "give a search radius";
        return false;
      }
      haveHeader = true;
      continue;
    }
    if (!header.checkWidth(record, error)) return false;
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
    if (header.has(kRadius) &&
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
    if (header.has(kName)) {
      const std::string &name = record.fields[static_cast<std::size_t>(header.index(kName))].text;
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
