// csv_records.h: CsvRecordReader, the one reader of the records of a CSV file (RFC 4180, UTF-8)
// that the sites file and the observations file share: the fields of each record with the
// line they begin on, every fault of the file's syntax named by line and column. What the
// fields mean (the header, the values) is each file's reader's.
#ifndef KOVA_FILEIO_CSV_RECORDS_H
#define KOVA_FILEIO_CSV_RECORDS_H

#include <cstddef>
#include <string>
#include <vector>

namespace kova_io {

struct CsvField {
  std::string text;     // unquoted, doubled quotes made single
  int line = 0;         // the line where the field begins (1-based)
  bool quoted = false;  // written in quotes
};

struct CsvRecord {
  std::vector<CsvField> fields;
  int line = 0;  // the line where the record begins
  // A line holding nothing at all, which both files skip (a lone "" is a field).
  bool blank() const { return fields.size() == 1 && fields[0].text.empty() && !fields[0].quoted; }
};

// The records of a file's bytes, one by one (see CsvRecordReader.cpp). The bytes must outlive
// the reader. fileKind names the file in the fault of an overlong line ("a sites file").
class CsvRecordReader {
 public:
  CsvRecordReader(const std::string &bytes, std::size_t maxLineBytes, std::string fileKind);
  // The next record, or *done at the end of the bytes; false with *error (one line, "line L,
  // column C: ...") on a fault of the file's syntax, after which the reader is not used again.
  bool next(CsvRecord *record, bool *done, std::string *error);

 private:
  void newLine();
  bool lineTooLong(std::string *error) const;
  bool takeCharacter(std::size_t column, std::string *text, std::string *error);
  bool readField(std::size_t column, CsvField *field, std::string *error);

  const std::string &s_;
  std::size_t maxLineBytes_;
  std::string fileKind_;
  std::size_t pos_ = 0;
  std::size_t lineStart_ = 0;
  int line_ = 1;
};

// The header row of a file whose columns are found by name, and the steps every data row
// shares: its width checked against the header, a known column's field and its place in
// messages (see CsvHeader.cpp). What a value means, and which columns a file requires, is
// each file's reader's.
class CsvHeader {
 public:
  // spellings[k]: the names of known column k, in lower case ("lat", "latitude").
  explicit CsvHeader(std::vector<std::vector<std::string>> spellings);
  // The header row read: names trimmed of spaces and tabs and matched without regard to
  // case; false with *error when two columns give the same known column.
  bool read(const CsvRecord &record, std::string *error);
  // Known column k's position (0-based), or -1 when the header has none.
  int index(int k) const { return index_[static_cast<std::size_t>(k)]; }
  bool has(int k) const { return index(k) >= 0; }
  std::size_t columns() const { return names_.size(); }
  // A column's name as written, trimmed.
  const std::string &name(std::size_t column) const { return names_[column]; }
  // A data row with as many fields as the header has columns; false with *error otherwise.
  bool checkWidth(const CsvRecord &record, std::string *error) const;
  // Known column k's field of a row of the right width, trimmed of spaces and tabs.
  std::string text(const CsvRecord &record, int k) const;
  // "line L, column C (name): ", the start of a message about known column k of a row.
  std::string label(const CsvRecord &record, int k) const;

 private:
  std::vector<std::vector<std::string>> spellings_;
  std::vector<int> index_;
  std::vector<std::string> names_;
};

// "line L, column C", the place of a field in messages.
std::string csvPlace(int line, std::size_t column);
// A field without the spaces and tabs around it.
std::string trimmedField(const std::string &text);

}  // namespace kova_io

#endif  // KOVA_FILEIO_CSV_RECORDS_H
