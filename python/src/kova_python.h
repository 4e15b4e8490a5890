// kova_python.h: the pieces of the Python module kova._kova (bindings in kovaModule.cpp).
//
// Everything here runs without the interpreter's lock unless it says otherwise: the caches,
// the reading of a request, the searches and conversions only touch C++ objects, so Python
// threads may call them at once. What builds Python objects (recordArray, gridInfo) needs
// the lock.
#ifndef KOVA_PYTHON_H
#define KOVA_PYTHON_H

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kova_search.h"
#include "leap_second_table.h"
#include "plan.h"

namespace kovapy {

// The Search of a data directory and leap-second file, opened on first use and kept for
// the life of the process; one object per (dataDir, leapSecondFile), shared by every
// thread. Thread-safe; opening is serialised.
std::shared_ptr<const kova::Search> cachedSearch(const std::string &dataDir,
                                                 const std::string &leapSecondFile);

// The LeapSecondTable of a file, read on first use and kept; thread-safe.
std::shared_ptr<const kova::LeapSecondTable> cachedTable(const std::string &leapSecondFile);

// Forgets every cached Search and table (objects still in use stay alive until released).
void clearCaches();

// True for the statuses under which a conversion delivered its result.
inline bool conversionOk(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

// ---- Requests --------------------------------------------------------------------------------

// Options given from Python, in order: (name without the dashes, value or none for a flag).
using OptionPairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The request of a run's options, read and validated as the command line reads them, with
// the sites of a sites run: the file named by the sites option, or the bytes of table (a
// sites file the caller wrote; the option's value then only names it in the messages).
// False with *error, the command line's message, for the first fault.
bool readRequest(const OptionPairs &options, const std::optional<std::string> &table,
                 kova::PlanRequest *request, std::string *error);

// ---- Arrays of a result ----------------------------------------------------------------------

// One field of a NumPy structured array, its values filled without the interpreter's lock.
struct Column {
  enum class Kind { kInt32, kFloat32, kFloat64, kTime, kText };
  Kind kind = Kind::kInt32;
  std::string name;
  std::size_t minWidth = 1;  // kText: the field is as wide as its longest text, at least this
  std::vector<std::int32_t> ints;
  std::vector<float> floats;
  std::vector<double> doubles;
  std::vector<std::int64_t> times;  // kTime: datetime64[ns] values (ns since 1970, UTC), or NaT
  std::vector<std::string> texts;   // kText: ASCII
};

// The fields of a structured array, in order, and how many records they hold.
struct Records {
  std::size_t count = 0;
  std::vector<Column> columns;
};

// The fields of the passes, without records: a sites run's "site" first, then orbit,
// range_km, segment, direction, crossing_utc, crossing_tai, lmst, lon_max_lat (the csv's
// columns), crossing_time, and with a time zone local_time.
Records passColumns(bool sites, bool localTimes);

// The passes of a point run (the single point, the band's) or of a sites run: the csv's
// columns (a sites run's "site" first; orbit, range_km, segment, direction, crossing_utc,
// crossing_tai, lmst, lon_max_lat), then crossing_time, then with a time zone local_time.
Records passRecords(const kova::PlanRequest &request, const kova::PlanResult &result,
                    const kova::LeapSecondTable &leaps);
// The revisit figures of a sites run with stats (site, latitude, longitude, radius_km and the
// figures) or of a region run (lat, lon and the figures), the csv's columns.
Records figureRecords(const kova::PlanRequest &request, const kova::PlanResult &result);

// An area run's answer (areaRecords.cpp says what each holds): its passes, its curve of the
// area seen at least once, and its cells.
struct AreaRecords {
  Records passes;
  Records curve;
  Records cells;
};
AreaRecords areaRecords(const kova::AreaRun &run, const kova::LeapSecondTable &leaps);

// The crossing as datetime64[ns]: TAI seconds converted through the table to UTC, to the
// microsecond as the form A text has it; inside a leap second (second 60), the last
// nanosecond of 23:59:59 of that day. NaT (INT64_MIN) when the table cannot convert it.
std::int64_t utcNanoseconds(const kova::LeapSecondTable &leaps, double tai);

// Lets Python's signal handlers run while a run searches without the interpreter's lock
// (SignalWatch.cpp): hand control() to the run, then call raisePending() with the lock.
class SignalWatch {
 public:
  SignalWatch();
  SignalWatch(const SignalWatch &) = delete;
  SignalWatch &operator=(const SignalWatch &) = delete;
  kova::RunControl control();
  void raisePending();

 private:
  std::atomic<bool> interrupted_{false};
  std::chrono::steady_clock::time_point lastCheck_;
  PyObject *type_ = nullptr;  // the exception a handler raised, kept until raisePending
  PyObject *value_ = nullptr;
  PyObject *traceback_ = nullptr;
};

// The answer of a request run on the search (answerRequest.cpp says what it holds). Called
// with the interpreter's lock, released while the run searches.
pybind11::dict answerRequest(const kova::Search &search, const kova::PlanRequest &request);

// The answer of a matchups run of ground records (answerMatchups.cpp says what it holds):
// options as readRequest takes them (the matchups run's), table the bytes of an
// observations file the caller wrote. Called with the interpreter's lock; ValueError for a
// refused option or observations.
pybind11::dict answerMatchups(const kova::Search &search, const OptionPairs &options,
                              const std::optional<std::string> &table);

// A structured array of the records (needs the interpreter's lock).
pybind11::array recordArray(const Records &records);

// A region's grid as a dict: rows, columns, south, west, north, east, cell (degrees), and
// lat_edges (rows + 1) and lon_edges (columns + 1), float64 arrays of the cells' edges as
// gridCell gives them (the last row and column clipped). Needs the interpreter's lock.
pybind11::dict gridInfo(const kova::RegionGrid &grid);

}  // namespace kovapy

#endif  // KOVA_PYTHON_H
