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

}  // namespace kova_io

#endif  // KOVA_FILEIO_CSV_RECORDS_H
