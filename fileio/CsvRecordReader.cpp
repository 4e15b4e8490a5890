// CsvRecordReader: the records of a CSV file, read strictly, one by one.
//
// Given:    bytes         the whole file (kept by reference)
//           maxLineBytes  the longest physical line taken, without its line end
//           fileKind      what the file is, for the fault of an overlong line ("a sites file")
// Returned: next: true with *record (its fields, each with its line and whether it was
//           quoted) or *done at the end of the bytes; false with *error on a fault:
//           "line L, column C: a NUL byte (the file must be UTF-8 text)", "...: byte 0xFF is
//           not UTF-8 (save the file as UTF-8)", "...: the quoted field is never closed",
//           "...: a character follows the closing quote (a quote inside a quoted field is
//           written twice)", "...: a quote inside an unquoted field (quote the whole field and
//           write the quote twice)", "...: a carriage return not followed by a line feed",
//           "line L: longer than N bytes (is this a sites file?)"
// Notes:    1. RFC 4180 in UTF-8: fields separated by commas, records by CRLF or LF (the last
//              record's line end optional); a field in double quotes may hold commas, line
//              breaks and doubled quotes. An optional byte-order mark is skipped.
//           2. UTF-8 is checked character by character: no overlong form, no surrogate, nothing
//              above U+10FFFF.
//           3. A line holding nothing is a record of one empty unquoted field; the file's
//              reader decides what it means (both files skip it). A record ending in a comma
//              has an empty last field.
// Calls:    csvPlace.
#include "csv_records.h"

#include <cstdint>
#include <utility>

namespace kova_io {

namespace {

std::string hexByte(unsigned char c) {
  static const char *const kHex = "0123456789ABCDEF";
  return std::string("0x") + kHex[c >> 4] + kHex[c & 15];
}

}  // namespace

CsvRecordReader::CsvRecordReader(const std::string &bytes, std::size_t maxLineBytes,
                                 std::string fileKind)
    : s_(bytes), maxLineBytes_(maxLineBytes), fileKind_(std::move(fileKind)) {
  if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = lineStart_ = 3;
}

bool CsvRecordReader::next(CsvRecord *record, bool *done, std::string *error) {
  record->fields.clear();
  record->line = line_;
  *done = pos_ >= s_.size();
  if (*done) return true;
  for (;;) {
    const std::size_t column = record->fields.size() + 1;
    CsvField field{std::string(), line_, pos_ < s_.size() && s_[pos_] == '"'};
    if (!readField(column, &field, error)) return false;
    record->fields.push_back(std::move(field));
    if (pos_ >= s_.size()) return true;
    if (s_[pos_] == ',') {
      ++pos_;
      continue;
    }
    // A line end (readField stops only at a comma, a line end or the end; it checked a CR).
    pos_ += s_[pos_] == '\r' ? 2 : 1;
    newLine();
    return true;
  }
}

void CsvRecordReader::newLine() {
  ++line_;
  lineStart_ = pos_;
}

bool CsvRecordReader::lineTooLong(std::string *error) const {
  if (pos_ - lineStart_ < maxLineBytes_) return false;
  *error = "line " + std::to_string(line_) + ": longer than " + std::to_string(maxLineBytes_) +
           " bytes (is this " + fileKind_ + "?)";
  return true;
}

// One byte or UTF-8 sequence at pos_ appended to text; false on NUL or bad UTF-8.
bool CsvRecordReader::takeCharacter(std::size_t column, std::string *text, std::string *error) {
  const unsigned char c = static_cast<unsigned char>(s_[pos_]);
  if (c == 0) {
    *error = csvPlace(line_, column) + ": a NUL byte (the file must be UTF-8 text)";
    return false;
  }
  std::size_t length = 1;
  std::uint32_t lowest = 0;
  if (c >= 0x80) {
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4, lowest = 0x10000;
    } else {
      length = 0;
    }
    std::uint32_t code = length == 0 ? 0 : (c & (0x7Fu >> length));
    for (std::size_t k = 1; length != 0 && k < length; ++k) {
      if (pos_ + k >= s_.size() || (static_cast<unsigned char>(s_[pos_ + k]) & 0xC0) != 0x80) {
        length = 0;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(s_[pos_ + k]) & 0x3Fu);
    }
    if (length != 0 && (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
      length = 0;
    }
    if (length == 0) {
      *error = csvPlace(line_, column) + ": byte " + hexByte(c) +
               " is not UTF-8 (save the file as UTF-8)";
      return false;
    }
  }
  text->append(s_, pos_, length);
  pos_ += length;
  return true;
}

bool CsvRecordReader::readField(std::size_t column, CsvField *field, std::string *error) {
  if (field->quoted) {
    ++pos_;
    for (;;) {
      if (pos_ >= s_.size()) {
        *error = csvPlace(field->line, column) + ": the quoted field is never closed";
        return false;
      }
      const char c = s_[pos_];
      if (c == '"') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') {
          field->text += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      if (c == '\n') {
        field->text += c;
        ++pos_;
        newLine();
        continue;
      }
      if (lineTooLong(error) || !takeCharacter(column, &field->text, error)) return false;
    }
    if (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '\n' && s_[pos_] != '\r') {
      *error = csvPlace(line_, column) +
               ": a character follows the closing quote (a quote inside a quoted field is "
               "written twice)";
      return false;
    }
  } else {
    while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '\n' && s_[pos_] != '\r') {
      if (s_[pos_] == '"') {
        *error = csvPlace(line_, column) +
                 ": a quote inside an unquoted field (quote the whole field and write the "
                 "quote twice)";
        return false;
      }
      if (lineTooLong(error) || !takeCharacter(column, &field->text, error)) return false;
    }
  }
  if (pos_ < s_.size() && s_[pos_] == '\r' && (pos_ + 1 >= s_.size() || s_[pos_ + 1] != '\n')) {
    *error = csvPlace(line_, column) + ": a carriage return not followed by a line feed";
    return false;
  }
  return true;
}

}  // namespace kova_io
