// kova._kova: the compiled part of the Python module kova (the package's __init__.py wraps
// it: argument conversion, the data directory lookup, exceptions, pandas).
//
// Functions (every one releases the interpreter's lock while it searches or converts):
//   check_query(start, stop, lat, lon, radius, band, tz): the query's values as typed
//       (text; tz None or the zone's name), read by the command line's own routine, and the
//       zone looked up; ValueError with the command line's message for the first refused.
//   find_passes(start, stop, lat, lon, radius, band, tz, data_dir, leap_file)
//       -> (ok, passes, messages, failure): the query read as check_query reads it, answered
//       by overflights' own run of the search (ValueError with its message for a latitude
//       beyond the swath's reach); passes a NumPy structured array of PASS_DTYPE (with tz,
//       also the csv's last column under --tz, local_time); messages [(severity, text)]: the
//       search's, as the program prints them ("notice", "warning", "error"), then
//       overflights' own warnings of a range past the prediction table or the mission
//       ("range", the text it prints after "overflights: warning: "); ok false when the run
//       failed, with failure the program's own message then ("" when the last of the
//       messages says it).
//   check_many_points(options, table): the options of a --sites or --region run ([(name,
//       value or None)], as on the command line) and the sites (the file of --sites, or the
//       bytes of table, a sites file the caller wrote) read as the command line reads them;
//       ValueError with its message.
//   many_points(options, table, data_dir, leap_file) -> (status, out, err): that run as
//       overflights runs it (kova::runPlan and kova::PlanWriter, on the cached Search), its standard output and
//       standard error as bytes; the caller asks for --format csv and reads it.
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
// Calls:    kova::readPlanOptions, cachedSearch, cachedTable, kova::runPlan, readSitesFile,
//           kova::parseSitesCsv, kova::PlanWriter,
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

#include "formats.h"
#include "kova_python.h"
#include "plan.h"
#include "qtk_time.h"
#include "read_sites_file.h"

namespace py = pybind11;

namespace {

// The calendar's DTSTAMP; an unusable SOURCE_DATE_EPOCH is only the command line's to report.
std::string calendarStamp() {
  std::string ignored;
  return kova::icsTimestamp(&ignored);
}

constexpr std::size_t kFormALength = 27;  // "YYYY-MM-DDThh:mm:ss.ffffffZ"
constexpr char kRefusedByte = '\x7f';     // not part of any time code text
constexpr std::size_t kTextBufferSize = 64;

// The fields of a pass, with the csv's names ('=' is the machine's own byte order), and with
// localTimeWidth > 0 the last column of --tz, local_time, of that many characters.
py::dtype passDtype(std::size_t localTimeWidth = 0) {
  py::list fields;
  const std::pair<const char *, const char *> columns[] = {
      {"orbit", "=i4"},     {"range_km", "=i4"},      {"segment", "=U10"},
      {"direction", "=U2"}, {"crossing_utc", "=U20"}, {"crossing_tai", "=f8"},
      {"lmst", "=U8"},      {"lon_max_lat", "=f4"}};
  for (const auto &field : columns) {
    fields.append(py::make_tuple(field.first, field.second));
  }
  if (localTimeWidth > 0) {
    fields.append(py::make_tuple("local_time", "=U" + std::to_string(localTimeWidth)));
  }
  return py::dtype::from_args(fields);
}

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

const char *severityName(kova::Severity severity) {
  switch (severity) {
    case kova::Severity::kNotice:
      return "notice";
    case kova::Severity::kWarning:
      return "warning";
    case kova::Severity::kError:
      break;
  }
  return "error";
}

// The width of local_time: the texts' longest, at least that of "2011-11-14T21:02:14-05:00".
constexpr std::size_t kLocalTimeWidth = 25;

py::array passArray(const std::vector<kova::PassRecord> &passes, bool localTimes) {
  std::size_t localWidth = 0;
  if (localTimes) {
    localWidth = kLocalTimeWidth;
    for (const kova::PassRecord &record : passes) {
      localWidth = std::max(localWidth, record.localTime.size());
    }
  }
  const py::dtype dtype = passDtype(localWidth);
  py::array array(dtype, std::vector<py::ssize_t>{static_cast<py::ssize_t>(passes.size())});
  const py::dict fields = dtype.attr("fields");
  auto offset = [&fields](const char *name) {
    return py::cast<std::size_t>(py::tuple(fields[name])[1]);
  };
  auto width = [&fields](const char *name) {
    return py::cast<std::size_t>(py::tuple(fields[name])[0].attr("itemsize")) / sizeof(char32_t);
  };
  const std::size_t orbitAt = offset("orbit"), rangeAt = offset("range_km"),
                    segmentAt = offset("segment"), directionAt = offset("direction"),
                    utcAt = offset("crossing_utc"), taiAt = offset("crossing_tai"),
                    lmstAt = offset("lmst"), lonAt = offset("lon_max_lat");
  const std::size_t segmentWidth = width("segment"), directionWidth = width("direction"),
                    utcWidth = width("crossing_utc"), lmstWidth = width("lmst");
  const std::size_t localAt = localWidth > 0 ? offset("local_time") : 0;
  const std::size_t itemSize = static_cast<std::size_t>(dtype.itemsize());
  char *base = static_cast<char *>(array.mutable_data());
  for (std::size_t i = 0; i < passes.size(); ++i) {
    const kova::PassRecord &record = passes[i];
    const kova::Pass &pass = record.pass;
    char *item = base + i * itemSize;
    std::memcpy(item + orbitAt, &pass.orbit, sizeof pass.orbit);
    std::memcpy(item + rangeAt, &pass.rangeKm, sizeof pass.rangeKm);
    putText(item + segmentAt, segmentWidth, kova::segmentName(pass.segment));
    putText(item + directionAt, directionWidth, record.direction.c_str());
    putText(item + utcAt, utcWidth, record.crossingUtc.c_str());
    std::memcpy(item + taiAt, &pass.crossingTai, sizeof pass.crossingTai);
    putText(item + lmstAt, lmstWidth, record.lmst.c_str());
    std::memcpy(item + lonAt, &pass.lonMaxLat, sizeof pass.lonMaxLat);
    if (localWidth > 0) {
      putText(item + localAt, localWidth, record.localTime.c_str());
    }
  }
  return array;
}

// The query of the values as typed, read as the command line reads them (the planning
// library's option reader and validator, the zone of --tz looked up among its checks);
// ValueError with the command line's message for a refused value.
void readQuery(const std::string &start, const std::string &stop, const std::string &lat,
               const std::string &lon, const std::string &radius, bool band,
               const std::optional<std::string> &timeZone, kova::PlanRequest *request) {
  std::vector<kova::PlanOption> given = {
      {"start", start}, {"stop", stop}, {"lat", lat}, {"lon", lon}, {"radius", radius}};
  if (band) given.push_back({"band", std::nullopt});
  if (timeZone) given.push_back({"tz", *timeZone});
  std::string error;
  {
    py::gil_scoped_release release;  // the first lookup of a zone reads the zone database
    error = kova::readPlanOptions(given, request);
  }
  if (!error.empty()) throw py::value_error(error);
}

py::tuple findPasses(const std::string &start, const std::string &stop, const std::string &lat,
                     const std::string &lon, const std::string &radius, bool band,
                     const std::optional<std::string> &timeZone, const std::string &dataDir,
                     const std::string &leapFile) {
  kova::PlanRequest request;
  readQuery(start, stop, lat, lon, radius, band, timeZone, &request);
  kova::PlanResult result;
  {
    py::gil_scoped_release release;
    const auto search = kovapy::cachedSearch(dataDir, leapFile);
    result = kova::runPlan(*search, request, kova::RunControl{});
  }
  if (result.failure == kova::Failure::kBeyondReach) {
    throw py::value_error(result.failureText);
  }
  const std::vector<kova::Message> &said =
      result.ok() ? result.points.front().messages : result.failedSearch;
  py::list messages;
  for (const kova::Message &message : said) {
    messages.append(py::make_tuple(severityName(message.severity), message.text));
  }
  for (const std::string &warning : result.warnings) {
    messages.append(py::make_tuple("range", warning + "\n"));
  }
  const bool ok = result.ok();
  return py::make_tuple(
      ok,
      ok ? py::object(passArray(result.points.front().passes, request.timeZone.has_value()))
         : py::object(py::none()),
      messages, result.failureText);
}

// Options given from Python: [(name, value or None)].
using OptionPairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The options of a many-point run read as the command line reads them, and its sites read
// as the command line reads its sites file: the file of --sites, or, when table is given,
// those bytes (a table the caller wrote as such a file; --sites then only names it in the
// messages). ValueError with the command line's message ("--sites NAME: line L, column C
// (name): ..." for a fault in the sites).
void readManyPoints(const OptionPairs &pairs, const std::optional<std::string> &table,
                    kova::PlanRequest *request) {
  std::vector<kova::PlanOption> given;
  std::string sitesFile;
  for (const auto &pair : pairs) {
    given.push_back({pair.first, pair.second});
    if (pair.first == "sites" && pair.second) sitesFile = *pair.second;
  }
  std::string error = kova::readPlanOptions(given, request);
  bool ok = error.empty();
  if (ok && request->sites) {
    py::gil_scoped_release release;
    std::string bytes;
    if (table) {
      bytes = *table;
    } else {
      ok = kova_io::readSitesFile(sitesFile, &bytes, &error);
    }
    std::vector<kova::Site> sites;
    if (ok) ok = kova::parseSitesCsv(bytes, request->radius, &sites, &error);
    if (ok) {
      request->sites = std::move(sites);
    } else {
      error = "--sites " + sitesFile + ": " + error;
    }
  }
  if (!ok) throw py::value_error(error);
}

// The run of overflights --sites or --region on the options (--format csv among them):
// (status, standard output, standard error) as the program writes them: the run is
// kova::runPlan's, written by the command line's writers (PlanWriter), its messages worded
// as the command line words them.
py::tuple manyPoints(const OptionPairs &pairs, const std::optional<py::bytes> &tableBytes,
                     const std::string &dataDir, const std::string &leapFile) {
  kova::PlanRequest request;
  std::optional<std::string> table;
  if (tableBytes) table = std::string(*tableBytes);
  readManyPoints(pairs, table, &request);
  int status = 0;
  std::string out;
  std::string err;
  {
    py::gil_scoped_release release;
    const auto search = kovapy::cachedSearch(dataDir, leapFile);
    const kova::PlanFormat format = kova::planFormat(request);
    kova::PlanWriter writer(request, search->model(),
                            format == kova::PlanFormat::kIcs ? calendarStamp() : std::string());
    bool started = false;
    const kova::PlanResult result =
        kova::runPlan(*search, request, kova::RunControl{}, [&](const kova::PlanPoint &point) {
          if (!started) out += writer.head();
          started = true;
          if (format != kova::PlanFormat::kText) {
            for (const std::string &m : point.newMessages) err += m;
          }
          out += writer.point(point);
        });
    if (!result.ok()) {
      status = 1;
      for (const kova::Message &m : result.failedSearch) err += m.text;
      if (!result.failureText.empty()) err += "overflights: " + result.failureText + "\n";
    } else {
      if (!started) out += writer.head();
      out += writer.tail();
      for (const std::string &notice : result.notices) err += "overflights: " + notice + "\n";
    }
  }
  return py::make_tuple(status, py::bytes(out), py::bytes(err));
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

PYBIND11_MODULE(_kova, m) {
  m.doc() = "Compiled part of kova: the search library and the leap-second table.";
  m.attr("PASS_DTYPE") = passDtype();
  m.attr("TEXT_WIDTH") = kFormALength;

  m.def(
      "check_query",
      [](const std::string &start, const std::string &stop, const std::string &lat,
         const std::string &lon, const std::string &radius, bool band,
         const std::optional<std::string> &timeZone) {
        kova::PlanRequest request;
        readQuery(start, stop, lat, lon, radius, band, timeZone, &request);
      },
      py::arg("start"), py::arg("stop"), py::arg("lat"), py::arg("lon"), py::arg("radius"),
      py::arg("band"), py::arg("tz"),
      "Read a query's values as the command line does; ValueError with its message.");
  m.def(
      "check_many_points",
      [](const OptionPairs &pairs, const std::optional<py::bytes> &tableBytes) {
        kova::PlanRequest request;
        std::optional<std::string> table;
        if (tableBytes) table = std::string(*tableBytes);
        readManyPoints(pairs, table, &request);
      },
      py::arg("options"), py::arg("table"),
      "Read a many-point run's options and sites file as the command line does; ValueError "
      "with its message.");
  m.def("many_points", &manyPoints, py::arg("options"), py::arg("table"), py::arg("data_dir"),
        py::arg("leap_file"),
        "Run overflights --sites or --region: (status, standard output, standard error).");
  m.def("find_passes", &findPasses, py::arg("start"), py::arg("stop"), py::arg("lat"),
        py::arg("lon"), py::arg("radius"), py::arg("band"), py::arg("tz"), py::arg("data_dir"),
        py::arg("leap_file"),
        "Run one query; returns (ok, passes or None, [(severity, text)], failure).");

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
