// parseObservationsCsv: the ground records of an observations file, read strictly.
//
// Given:    bytes              the whole file
//           leaps              the leap-second table the records' times are converted with
//           haveDefaultRadius  whether a search radius is given for the records without one
//           defaultRadius      that radius, km
// Returned: *records  one Observation per data row, in the file's order (written on success
//                     only)
//           *error    on failure, the code and one line: "line L, column C (header name):
//                     what is wrong", or "line L: ..." for a fault of a whole row, naming the
//                     value and what was expected
//           (function) true when every row was read
// Statuses: kFileTooLarge   more than kMaxAreaFileBytes (the sites file's size)
//           kBadCsv         the CSV rules below broken, a row with more or fewer fields than
//                           the header row, an empty file, no data row
//           kMissingColumn  no lat, lon or time column; no radius_km column and no default
//                           radius; a column named twice
//           kBadValue       a latitude, longitude or radius that is empty, not a number or
//                           outside its range
//           kBadTime        a time that is empty, not a strict ISO 8601 instant with its
//                           zone (parseIsoInstant), or that the table cannot convert
// Notes:    1. The file is CSV as RFC 4180 has it, in UTF-8, with the sites file's rules:
//              fields separated by commas, records by CRLF or LF (the last record's line end
//              optional); a field in double quotes may hold commas, line breaks and doubled
//              quotes. An optional byte-order mark is skipped. Refused: a quote inside an
//              unquoted field, anything but a comma or a line end after a closing quote, a
//              quoted field never closed, a carriage return not followed by a line feed
//              outside quotes, a NUL byte, bytes that are not UTF-8, and a physical line
//              longer than mission::kMaxSitesLineBytes. Lines holding nothing are skipped;
//              every other row must have as many fields as the header row.
//           2. The first row is the header. Its names are compared without surrounding
//              blanks and without regard to case: lat or latitude, lon or longitude, and
//              time are required; name and radius_km are optional; other columns are
//              ignored; a column named twice is refused.
//           3. Values: latitude, longitude and radius are decimal numbers (parseDecimal,
//              surrounding spaces and tabs allowed), held in single precision as the search
//              holds them and checked there: -90 .. 90, -360 .. 360, 0 .. 800 km. An empty
//              radius_km takes the default radius; without one every record needs its own.
//              The time is read by parseIsoInstant (surrounding blanks removed). A record's
//              name is its name field as written, or its 1-based data-row number when the
//              field is empty or there is no name column.
//           4. A value a message quotes is shown on one line and cut after 40 bytes.
// Calls:    kova_io::CsvRecordReader and kova_io::CsvHeader (the sites file's), parseDecimal,
//           parseIsoInstant, kova_io::shownText, realText.
#include <cmath>

#include "area_detail.h"
#include "csv_records.h"
#include "mission.h"
#include "shown_text.h"

namespace kova {

namespace {

using kova_io::CsvHeader;
using kova_io::CsvRecord;
using kova_io::shownText;

bool fail(AreaError *error, AreaErrorCode code, const std::string &text) {
  error->code = code;
  error->text = text;
  return false;
}

enum Column { kLat, kLon, kTime, kName, kRadius };

// The header row: its names, then lat, lon and time required.
bool readHeader(const CsvRecord &record, CsvHeader *header, AreaError *error) {
  if (!header->read(record, &error->text)) {
    error->code = AreaErrorCode::kMissingColumn;
    return false;
  }
  const char *missing = !header->has(kLat)    ? "lat (or latitude)"
                        : !header->has(kLon)  ? "lon (or longitude)"
                        : !header->has(kTime) ? "time"
                                              : nullptr;
  if (missing != nullptr) {
    return fail(error, AreaErrorCode::kMissingColumn,
                "line " + std::to_string(record.line) + ": the header row has no column " +
                    missing + "; it must name at least lat, lon and time");
  }
  return true;
}

// A number of one field within lo .. hi, in single precision. An empty field gives false
// with *empty set.
bool readValue(const CsvRecord &record, const CsvHeader &header, int kind, float lo, float hi,
               const char *expected, float *value, bool *empty, AreaError *error) {
  const std::string text = header.text(record, kind);
  const std::string at = header.label(record, kind);
  *empty = text.empty();
  if (*empty)
    return fail(error, AreaErrorCode::kBadValue, at + "empty; " + expected + " was expected");
  double parsed = 0.0;
  if (!area_detail::parseDecimal(text, &parsed)) {
    return fail(error, AreaErrorCode::kBadValue,
                at + "'" + shownText(text) + "' is not a number (" + expected + " was expected)");
  }
  const float v = static_cast<float>(parsed);
  if (std::isnan(v) || v < lo || v > hi) {
    return fail(error, AreaErrorCode::kBadValue,
                at + shownText(text) + " is outside " + area_detail::realText(lo) + " .. " +
                    area_detail::realText(hi));
  }
  *value = v;
  return true;
}

}  // namespace

bool parseObservationsCsv(const std::string &bytes, const LeapSecondTable &leaps,
                          bool haveDefaultRadius, float defaultRadius,
                          std::vector<Observation> *records, AreaError *error) {
  if (bytes.size() > kMaxAreaFileBytes) {
    return fail(
        error, AreaErrorCode::kFileTooLarge,
        "the file is larger than " + std::to_string(kMaxAreaFileBytes / (1024 * 1024)) + " MiB");
  }
  kova_io::CsvRecordReader reader(bytes, mission::kMaxSitesLineBytes, "an observations file");
  CsvRecord record;
  bool done = false;
  bool haveHeader = false;
  CsvHeader header({{"lat", "latitude"}, {"lon", "longitude"}, {"time"}, {"name"}, {"radius_km"}});
  std::vector<Observation> read;
  for (;;) {
    if (!reader.next(&record, &done, &error->text)) {
      error->code = AreaErrorCode::kBadCsv;
      return false;
    }
    if (done) break;
    if (record.blank()) continue;  // a line holding nothing (a lone "" is a field)
    if (!haveHeader) {
      if (!readHeader(record, &header, error)) return false;
      if (!header.has(kRadius) && !haveDefaultRadius) {
        return fail(error, AreaErrorCode::kMissingColumn,
                    "line " + std::to_string(record.line) +
                        ": the header row has no column radius_km and no search radius is "
                        "given; give one");
      }
      haveHeader = true;
      continue;
    }
    if (!header.checkWidth(record, &error->text)) {
      error->code = AreaErrorCode::kBadCsv;
      return false;
    }
    Observation o;
    o.line = record.line;
    bool empty = false;
    if (!readValue(record, header, kLat, -90.0f, 90.0f, "a latitude in degrees", &o.latitude,
                   &empty, error) ||
        !readValue(record, header, kLon, -360.0f, 360.0f, "a longitude in degrees", &o.longitude,
                   &empty, error)) {
      return false;
    }
    o.radius = defaultRadius;
    if (header.has(kRadius) && !readValue(record, header, kRadius, 0.0f, 800.0f, "a radius in km",
                                          &o.radius, &empty, error)) {
      if (!empty) return false;
      if (!haveDefaultRadius) {
        error->text += " (no search radius is given for records without one)";
        return false;
      }
      o.radius = defaultRadius;
    }
    o.timeText = header.text(record, kTime);
    if (o.timeText.empty()) {
      return fail(error, AreaErrorCode::kBadTime,
                  header.label(record, kTime) +
                      "empty; an ISO 8601 time such as 2012-06-30T23:59:60Z was expected");
    }
    std::string why;
    if (!parseIsoInstant(leaps, o.timeText, &o.tai, &why)) {
      return fail(error, AreaErrorCode::kBadTime, header.label(record, kTime) + why);
    }
    o.name = std::to_string(read.size() + 1);
    if (header.has(kName)) {
      const std::string &name = record.fields[static_cast<std::size_t>(header.index(kName))].text;
      if (!name.empty()) o.name = name;
    }
    read.push_back(std::move(o));
  }
  if (!haveHeader) {
    return fail(error, AreaErrorCode::kBadCsv,
                "the file is empty; a header row naming lat, lon and time, then one row per "
                "record, was expected");
  }
  if (read.empty()) {
    return fail(error, AreaErrorCode::kBadCsv,
                "no records: the file has a header row but no data row");
  }
  *records = std::move(read);
  return true;
}

}  // namespace kova
