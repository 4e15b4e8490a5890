// kova._kova: the compiled part of the Python module kova (the package's __init__.py wraps
// it: argument conversion, the data directory lookup, exceptions, warnings, xarray, pandas).
//
// Functions (every one releases the interpreter's lock while it reads, searches or converts):
//   read_request(options, table) -> Request: the options of a run ([(name, value or None)],
//       the command line's names without the dashes) read and validated by the planning
//       library's option reader, with the command line's checks and texts, and the sites of
//       a sites run (the file the sites option names, or the bytes of table, a sites file
//       the caller wrote from a table); ValueError with the command line's message.
//   Search.open(data_dir, leap_file) -> Search: the kova::Search of a data directory and
//       leap-second file, shared (one per pair in the process, see cachedSearch);
//       Search.data_dir, Search.leap_file, Search.leap_table_status.
//   Search.run(request) -> dict: the request run by kova::runPlan on the search, its
//       answer as values (answerRequest): the failure's code name and text, the messages,
//       warnings and notices, the records as a NumPy structured array, a region's grid.
//   Search.matchups(options, table) -> dict: a matchups run of ground records (the options
//       of `overflights matchups`, the observations file or the bytes of one), its pairs as
//       a structured array (answerMatchups); ValueError with the command line's message.
//   region_grid(region, cell) -> dict: the grid of --region and --cell as given in text
//       (gridInfo); ValueError with the command line's message.
//   tai_to_utc(leap_file, seconds) -> (texts, statuses): float64 array of any shape to
//       form A texts ('<U27', '' where the conversion failed) and int32 statuses.
//   utc_to_tai(leap_file, texts) -> (seconds, statuses): '<U' array of any shape to TAI
//       seconds (NaN where the conversion failed) and int32 statuses.
//   table_status(leap_file) -> the LeapSecondTable's status for the file.
//   clear_cache(): forget the opened data directories and tables.
//   _qtk_tai_to_utc(seconds), _qtk_utc_to_tai(texts): the same conversions through the
//       time library's process-wide lookup ($NDCFILES/leapsec.dat), serialised; for the
//       tests that compare the table object with the library.
// Notes:    Texts are handed over as NumPy unicode arrays; a character outside ASCII becomes
//           a byte that the time code grammar refuses, so such a text fails as malformed
//           rather than being cut short; a text holding a NUL anywhere (after the 'Z' too,
//           where the grammar looks no further) is TIME_BAD_FORMAT without a conversion.
// Calls:    readRequest, cachedSearch, answerRequest, answerMatchups, kova::PlanOptionReader,
//           kova::makeRegionGrid, gridInfo, passColumns, recordArray, cachedTable,
//           kova::LeapSecondTable::taiToUtc, utcToTai, QTK_TD_TAItoUTC, QTK_TD_UTCtoTAI.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kova_python.h"
#include "plan.h"
#include "qtk_time.h"

namespace py = pybind11;

namespace {

constexpr std::size_t kFormALength = 27;  // "YYYY-MM-DDThh:mm:ss.ffffffZ"
constexpr char kRefusedByte = '\x7f';     // not part of any time code text
constexpr std::size_t kTextBufferSize = 64;

// Writes text into a fixed-width unicode field (UCS-4, zero-padded) of `width` characters.
void putText(char *field, std::size_t width, const char *text) {
  std::size_t i = 0;
  for (; i < width && text[i] != '\0'; ++i) {
    const char32_t c = static_cast<unsigned char>(text[i]);
    std::memcpy(field + i * sizeof c, &c, sizeof c);
  }
  std::memset(field + i * sizeof(char32_t), 0, (width - i) * sizeof(char32_t));
}

// Element `index` of a C-contiguous unicode array of `chars` characters each into text (room
// for kTextBufferSize bytes), NUL-terminated: the characters up to the last that is not NUL
// (NumPy pads with NUL), each outside ASCII or NUL inside the text as kRefusedByte, and at
// most kTextBufferSize - 1 of them: the time library reads no more than the first 27 (the
// time code check's window), so a longer text converts as it would whole. The function
// value: whether the whole text (before NumPy's padding) holds a NUL.
bool textInto(const char32_t *data, std::size_t chars, std::size_t index, char *text) {
  const char32_t *p = data + index * chars;
  std::size_t length = chars;
  while (length > 0 && p[length - 1] == U'\0') {
    --length;
  }
  bool nul = false;
  for (std::size_t i = 0; i < length; ++i) nul = nul || p[i] == U'\0';
  if (length > kTextBufferSize - 1) length = kTextBufferSize - 1;
  for (std::size_t i = 0; i < length; ++i) {
    text[i] = (p[i] != U'\0' && p[i] < 0x80) ? static_cast<char>(p[i]) : kRefusedByte;
  }
  text[length] = '\0';
  return nul;
}

py::array_t<std::int32_t> statusArray(const py::array &like) {
  return py::array_t<std::int32_t>(
      std::vector<py::ssize_t>(like.shape(), like.shape() + like.ndim()));
}

std::vector<py::ssize_t> shapeOf(const py::array &array) {
  return std::vector<py::ssize_t>(array.shape(), array.shape() + array.ndim());
}

// Converts TAI seconds to form A text with convert(tai, text) for every element.
template <typename Convert>
py::tuple taiToUtcArray(
    const py::array_t<double, py::array::c_style | py::array::forcecast> &seconds,
    Convert convert) {
  py::array texts(py::dtype("=U27"), shapeOf(seconds));
  auto statuses = statusArray(seconds);
  const std::size_t count = static_cast<std::size_t>(seconds.size());
  const double *in = seconds.data();
  char *out = static_cast<char *>(texts.mutable_data());
  std::int32_t *status = statuses.mutable_data();
  {
    py::gil_scoped_release release;
    char text[kTextBufferSize];
    for (std::size_t i = 0; i < count; ++i) {
      text[0] = '\0';  // a converted text is always terminated; a failed one is written ""
      status[i] = convert(in[i], text);
      putText(out + i * kFormALength * sizeof(char32_t), kFormALength,
              kovapy::conversionOk(status[i]) ? text : "");
    }
  }
  return py::make_tuple(texts, statuses);
}

// Converts form A or B texts to TAI seconds with convert(text, &tai) for every element.
template <typename Convert>
py::tuple utcToTaiArray(const py::array &texts, Convert convert) {
  if (texts.dtype().kind() != 'U' || !(texts.flags() & py::array::c_style)) {
    throw py::type_error("expected a C-contiguous NumPy array of str");
  }
  py::array_t<double> seconds(shapeOf(texts));
  auto statuses = statusArray(texts);
  const std::size_t count = static_cast<std::size_t>(texts.size());
  const std::size_t chars = static_cast<std::size_t>(texts.itemsize()) / sizeof(char32_t);
  const auto *in = static_cast<const char32_t *>(texts.data());
  double *out = seconds.mutable_data();
  std::int32_t *status = statuses.mutable_data();
  {
    py::gil_scoped_release release;
    char text[kTextBufferSize];
    for (std::size_t i = 0; i < count; ++i) {
      // A NUL anywhere refuses the text, as the search's options refuse it: the time code
      // grammar ends at the first 'Z' and would pass over one after it.
      const bool nul = textInto(in, chars, i, text);
      TaiSeconds tai = std::numeric_limits<double>::quiet_NaN();
      status[i] = nul ? TIME_BAD_FORMAT : convert(text, &tai);
      out[i] = kovapy::conversionOk(status[i]) ? tai : std::numeric_limits<double>::quiet_NaN();
    }
  }
  return py::make_tuple(seconds, statuses);
}

// The time library's own lookup keeps process-wide state: one caller at a time.
std::mutex libraryMutex;

}  // namespace

namespace {

// What kova.Search holds: the shared Search and the paths it was opened with.
struct SearchHandle {
  std::shared_ptr<const kova::Search> search;
  std::string dataDir;
  std::string leapFile;
};

}  // namespace

PYBIND11_MODULE(_kova, m) {
  m.doc() = "Compiled part of kova: the search library and the leap-second table.";
  m.attr("PASS_DTYPE") = kovapy::recordArray(kovapy::passColumns(false, false)).dtype();
  m.attr("TEXT_WIDTH") = kFormALength;

  py::class_<kova::PlanRequest>(m, "Request",
                                "A run's request, read and validated (read_request).");
  m.def(
      "read_request",
      [](const kovapy::OptionPairs &options, const std::optional<py::bytes> &tableBytes) {
        std::optional<std::string> table;
        if (tableBytes) table = std::string(*tableBytes);
        kova::PlanRequest request;
        std::string error;
        bool ok = false;
        {
          py::gil_scoped_release release;  // a sites file, the time-zone database
          ok = kovapy::readRequest(options, table, &request, &error);
        }
        if (!ok) throw py::value_error(error);
        return request;
      },
      py::arg("options"), py::arg("table"),
      "Read a run's options (and its sites) as the command line does; ValueError with its "
      "message.");

  py::class_<SearchHandle>(m, "Search", "A kova::Search opened on a data directory.")
      .def_static(
          "open",
          [](const std::string &dataDir, const std::string &leapFile) {
            py::gil_scoped_release release;
            return SearchHandle{kovapy::cachedSearch(dataDir, leapFile), dataDir, leapFile};
          },
          py::arg("data_dir"), py::arg("leap_file"),
          "The shared Search of the data directory and leap-second file.")
      .def_readonly("data_dir", &SearchHandle::dataDir)
      .def_readonly("leap_file", &SearchHandle::leapFile)
      .def_property_readonly(
          "leap_table_status",
          [](const SearchHandle &handle) { return handle.search->leapSeconds().status(); })
      .def(
          "run",
          [](const SearchHandle &handle, const kova::PlanRequest &request) {
            return kovapy::answerRequest(*handle.search, request);
          },
          py::arg("request"), "Run the request: its answer as a dict of values.")
      .def(
          "matchups",
          [](const SearchHandle &handle, const kovapy::OptionPairs &options,
             const std::optional<py::bytes> &tableBytes) {
            std::optional<std::string> table;
            if (tableBytes) table = std::string(*tableBytes);
            return kovapy::answerMatchups(*handle.search, options, table);
          },
          py::arg("options"), py::arg("table"),
          "A matchups run of ground records: its answer as a dict of values.");

  m.def(
      "region_grid",
      [](const std::string &region, const std::string &cell) {
        kova::PlanRequest request;
        kova::PlanOptionReader reader(&request);
        std::string error;
        kova::RegionGrid grid;
        if (!reader.read("region", &region, &error) || !reader.read("cell", &cell, &error) ||
            !kova::makeRegionGrid(*request.region, *request.cellDeg, &grid, &error)) {
          throw py::value_error(error);
        }
        return kovapy::gridInfo(grid);
      },
      py::arg("region"), py::arg("cell"),
      "The grid of a region (S,W,N,E) and a cell size as given in text.");

  m.def(
      "tai_to_utc",
      [](const std::string &leapFile,
         const py::array_t<double, py::array::c_style | py::array::forcecast> &seconds) {
        std::shared_ptr<const kova::LeapSecondTable> table;
        {
          py::gil_scoped_release release;
          table = kovapy::cachedTable(leapFile);
        }
        // One cursor for the array: sorted or monotone instants find their entry at once.
        kova::LeapSecondTable::Cursor cursor;
        return taiToUtcArray(seconds, [&table, &cursor](double tai, char *text) {
          return table->taiToUtc(tai, text, &cursor);
        });
      },
      py::arg("leap_file"), py::arg("seconds"),
      "TAI seconds to form A UTC text through the table of leap_file: (texts, statuses).");

  m.def(
      "utc_to_tai",
      [](const std::string &leapFile, const py::array &texts) {
        std::shared_ptr<const kova::LeapSecondTable> table;
        {
          py::gil_scoped_release release;
          table = kovapy::cachedTable(leapFile);
        }
        kova::LeapSecondTable::Cursor cursor;  // as above
        return utcToTaiArray(texts, [&table, &cursor](const char *text, double *tai) {
          return table->utcToTai(text, tai, &cursor);
        });
      },
      py::arg("leap_file"), py::arg("texts"),
      "UTC texts (form A or B) to TAI seconds through the table of leap_file: "
      "(seconds, statuses).");

  m.def(
      "table_status",
      [](const std::string &leapFile) {
        py::gil_scoped_release release;
        return kovapy::cachedTable(leapFile)->status();
      },
      py::arg("leap_file"), "The status of the leap-second table read from leap_file.");

  m.def(
      "clear_cache",
      []() {
        py::gil_scoped_release release;
        kovapy::clearCaches();
      },
      "Forget every opened data directory and leap-second table.");

  m.def(
      "_qtk_tai_to_utc",
      [](const py::array_t<double, py::array::c_style | py::array::forcecast> &seconds) {
        return taiToUtcArray(seconds, [](double tai, char *text) {
          const std::lock_guard<std::mutex> lock(libraryMutex);
          return QTK_TD_TAItoUTC(tai, text);
        });
      },
      py::arg("seconds"), "QTK_TD_TAItoUTC over an array (tests only).");

  m.def(
      "_qtk_utc_to_tai",
      [](const py::array &texts) {
        return utcToTaiArray(texts, [](const char *text, double *tai) {
          const std::lock_guard<std::mutex> lock(libraryMutex);
          return QTK_TD_UTCtoTAI(text, tai);
        });
      },
      py::arg("texts"), "QTK_TD_UTCtoTAI over an array (tests only).");
}
