// kovapy::recordArray: a NumPy structured array of records filled without the interpreter.
//
// Given:    records  the fields in order, each with `count` values
// Returned: (value)  a structured array of records.count elements: int32 ("=i4"), float32
//                    ("=f4"), float64 ("=f8"), datetime64[ns] ("=M8[ns]") and text fields
//                    ("=U<width>", width the longest text's, at least the column's
//                    minWidth); the machine's byte order
// Notes:    Needs the interpreter's lock. Each value is copied into its record at the
//           field's offset, which NumPy gives once per field; texts are ASCII, written as
//           NumPy's UCS-4 characters padded with NUL.
#include <algorithm>
#include <cstring>

#include "kova_python.h"

namespace py = pybind11;

namespace kovapy {

namespace {

const char *typeCode(Column::Kind kind) {
  switch (kind) {
    case Column::Kind::kInt32:
      return "=i4";
    case Column::Kind::kFloat32:
      return "=f4";
    case Column::Kind::kFloat64:
      return "=f8";
    case Column::Kind::kTime:
      return "=M8[ns]";
    case Column::Kind::kText:
      break;
  }
  return "=U";
}

std::size_t textWidth(const Column &column) {
  std::size_t width = column.minWidth;
  for (const std::string &text : column.texts) width = std::max(width, text.size());
  return width;
}

void putText(char *field, std::size_t width, const std::string &text) {
  std::size_t i = 0;
  for (; i < width && i < text.size(); ++i) {
    const char32_t c = static_cast<unsigned char>(text[i]);
    std::memcpy(field + i * sizeof c, &c, sizeof c);
  }
  std::memset(field + i * sizeof(char32_t), 0, (width - i) * sizeof(char32_t));
}

}  // namespace

py::array recordArray(const Records &records) {
  py::list fields;
  std::vector<std::size_t> widths;
  for (const Column &column : records.columns) {
    std::string code = typeCode(column.kind);
    widths.push_back(column.kind == Column::Kind::kText ? textWidth(column) : 0);
    if (column.kind == Column::Kind::kText) code += std::to_string(widths.back());
    fields.append(py::make_tuple(column.name, code));
  }
  const py::dtype dtype = py::dtype::from_args(fields);
  py::array array(dtype, std::vector<py::ssize_t>{static_cast<py::ssize_t>(records.count)});
  const py::dict offsets = dtype.attr("fields");
  const std::size_t itemSize = static_cast<std::size_t>(dtype.itemsize());
  char *base = static_cast<char *>(array.mutable_data());
  for (std::size_t c = 0; c < records.columns.size(); ++c) {
    const Column &column = records.columns[c];
    const std::size_t at = py::cast<std::size_t>(py::tuple(offsets[column.name.c_str()])[1]);
    for (std::size_t i = 0; i < records.count; ++i) {
      char *field = base + i * itemSize + at;
      switch (column.kind) {
        case Column::Kind::kInt32:
          std::memcpy(field, &column.ints[i], sizeof column.ints[i]);
          break;
        case Column::Kind::kFloat32:
          std::memcpy(field, &column.floats[i], sizeof column.floats[i]);
          break;
        case Column::Kind::kFloat64:
          std::memcpy(field, &column.doubles[i], sizeof column.doubles[i]);
          break;
        case Column::Kind::kTime:
          std::memcpy(field, &column.times[i], sizeof column.times[i]);
          break;
        case Column::Kind::kText:
          putText(field, widths[c], column.texts[i]);
          break;
      }
    }
  }
  return array;
}

}  // namespace kovapy
