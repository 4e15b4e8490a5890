// CsvHeader: the header row of a CSV file whose columns are found by name, and the steps a
// data row shares (its width, a known column's field, the place in a message).
//
// Given:    spellings  per known column, its names in lower case ("lat", "latitude")
// Returned: read: true with the header's names (trimmed, as written) and each known
//           column's position; false with *error "line L, column C (name): column OTHER
//           already gives it (column N)" when two columns give the same known column.
//           checkWidth: false with *error "line L, column C (name): the row ends after N
//           fields, but the header row has M columns" or "line L, column C: the row has more
//           fields than the header row's M columns".
//           text: the field trimmed of spaces and tabs; label: "line L, column C (name): ".
// Notes:    1. Names are compared without surrounding blanks and without regard to case
//              (ASCII letters only); a column of any other name is kept in the names and
//              otherwise ignored.
//           2. Names in messages are shown by shownText (one line, at most 40 bytes). A
//              field's line is the line it begins on, which a quoted line break moves on.
// Calls:    shownText, csvPlace, trimmedField.
#include <utility>

#include "csv_records.h"
#include "shown_text.h"

namespace kova_io {

namespace {

std::string lowered(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

CsvHeader::CsvHeader(std::vector<std::vector<std::string>> spellings)
    : spellings_(std::move(spellings)), index_(spellings_.size(), -1) {}

bool CsvHeader::read(const CsvRecord &record, std::string *error) {
  for (std::size_t c = 0; c < record.fields.size(); ++c) {
    const std::string name = trimmedField(record.fields[c].text);
    names_.push_back(name);
    const std::string key = lowered(name);
    for (std::size_t k = 0; k < spellings_.size(); ++k) {
      bool match = false;
      for (const std::string &spelling : spellings_[k]) match = match || key == spelling;
      if (!match) continue;
      if (index_[k] >= 0) {
        *error = csvPlace(record.fields[c].line, c + 1) + " (" + shownText(name) + "): column " +
                 shownText(names_[static_cast<std::size_t>(index_[k])]) +
                 " already gives it (column " + std::to_string(index_[k] + 1) + ")";
        return false;
      }
      index_[k] = static_cast<int>(c);
    }
  }
  return true;
}

bool CsvHeader::checkWidth(const CsvRecord &record, std::string *error) const {
  const std::size_t columns = names_.size();
  const std::size_t fields = record.fields.size();
  if (fields < columns) {
    *error = csvPlace(record.fields.back().line, fields + 1) + " (" + shownText(names_[fields]) +
             "): the row ends after " + std::to_string(fields) +
             " fields, but the header row has " + std::to_string(columns) + " columns";
    return false;
  }
  if (fields > columns) {
    *error = csvPlace(record.fields[columns].line, columns + 1) +
             ": the row has more fields than the header row's " + std::to_string(columns) +
             " columns";
    return false;
  }
  return true;
}

std::string CsvHeader::text(const CsvRecord &record, int k) const {
  return trimmedField(record.fields[static_cast<std::size_t>(index(k))].text);
}

std::string CsvHeader::label(const CsvRecord &record, int k) const {
  const std::size_t c = static_cast<std::size_t>(index(k));
  return csvPlace(record.fields[c].line, c + 1) + " (" + shownText(names_[c]) + "): ";
}

}  // namespace kova_io
