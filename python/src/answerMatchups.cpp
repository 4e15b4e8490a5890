// kovapy::answerMatchups: a matchups run of ground records on a Search, its answer as
// Python values.
//
// Given:    search   the Search (kova.open's)
//           options  the run's options in order (name, value or none for a flag), the
//                    command line's names without the dashes: within, radius, all, threads,
//                    shard, observations (the file's name)
//           table    when given, the bytes of an observations file the caller wrote (the
//                    observations option's value then only names it in the messages)
// Returned: (value)  a dict: "failure" (kova::failureName; "none" when the run is ok),
//                    "failure_text", "failed_search" (texts), "messages" (the search's texts,
//                    each once, in the order the records met them), "notices" (one line
//                    each), "records" (None when the run failed), a structured array of one
//                    record per (ground record, pass) pair, in the file's order, and under
//                    all one per record without a pass: name, lat, lon (float32), time (the
//                    record's time as written), record_time (datetime64[ns], its instant,
//                    UTC), radius_km (float32, the record's own, else the run's), then the
//                    pass's fields as kova.sites has them (orbit, range_km, segment,
//                    direction, crossing_utc, crossing_tai, lmst, lon_max_lat, crossing_time,
//                    sun_elevation_deg; for a record without a pass orbit and range_km -1,
//                    the texts "", the reals NaN, the time NaT), then offset_min (float64,
//                    crossing minus record, minutes, TAI)
// Statuses: failure "dates" when the search's leap-second table is not usable (the records'
//           times cannot be converted); ValueError with the command line's message for a refused option or a fault in
//           the observations ("--observations NAME: line L, column C (time): ..."), and
//           for a refused request (the validator's text); KeyboardInterrupt when a signal
//           handler raises while the run searches (SignalWatch).
// Notes:    Called with the interpreter's lock, released while the file is read and parsed
//           (the records' times converted with the search's leap-second table) and the run
//           searches. The file is read whole within the sites file's limits, as the command
//           line reads it.
// Calls:    kova::MatchupOptionReader, kova_io::readSitesFile, kova::parseObservationsCsv,
//           kova::runMatchups, SignalWatch, utcNanoseconds, recordArray.
#include <pybind11/stl.h>

#include <limits>

#include "kova_python.h"
#include "mission.h"
#include "read_sites_file.h"
#if KOVA_HAVE_AREA
#include "plan_matchups.h"
#endif

namespace py = pybind11;

namespace kovapy {

#if KOVA_HAVE_AREA
namespace {

Records matchupRecords(const kova::MatchupRequest &request, const kova::MatchupResult &result,
                       const kova::LeapSecondTable &leaps) {
  using Kind = Column::Kind;
  Records records;
  const auto add = [&records](Kind kind, const char *name, std::size_t minWidth = 1) {
    Column column;
    column.kind = kind;
    column.name = name;
    column.minWidth = minWidth;
    records.columns.push_back(std::move(column));
  };
  add(Kind::kText, "name");
  add(Kind::kFloat32, "lat");
  add(Kind::kFloat32, "lon");
  add(Kind::kText, "time", 20);
  add(Kind::kTime, "record_time");
  add(Kind::kFloat32, "radius_km");
  Records passFields = passColumns(false, false);
  for (Column &column : passFields.columns) records.columns.push_back(std::move(column));
  add(Kind::kFloat64, "offset_min");

  const double none = std::numeric_limits<double>::quiet_NaN();
  for (const kova::MatchupRecord &record : result.records) {
    const kova::Observation &o = (*request.observations)[static_cast<std::size_t>(record.index)];
    const std::size_t rows = record.passes.empty() ? (request.all ? 1 : 0) : record.passes.size();
    for (std::size_t i = 0; i < rows; ++i) {
      const kova::PassRecord *pass = record.passes.empty() ? nullptr : &record.passes[i];
      auto c = records.columns.begin();
      (c++)->texts.push_back(o.name);
      (c++)->floats.push_back(o.latitude);
      (c++)->floats.push_back(o.longitude);
      (c++)->texts.push_back(o.timeText);
      (c++)->times.push_back(utcNanoseconds(leaps, o.tai));
      (c++)->floats.push_back(o.radius);
      (c++)->ints.push_back(pass ? pass->pass.orbit : -1);
      (c++)->ints.push_back(pass ? pass->pass.rangeKm : -1);
      (c++)->texts.emplace_back(pass ? kova::segmentName(pass->pass.segment) : "");
      (c++)->texts.push_back(pass ? pass->direction : std::string());
      (c++)->texts.push_back(pass ? pass->crossingUtc : std::string());
      (c++)->doubles.push_back(pass ? pass->pass.crossingTai : none);
      (c++)->texts.push_back(pass ? pass->lmst : std::string());
      (c++)->floats.push_back(pass ? pass->pass.lonMaxLat
                                   : std::numeric_limits<float>::quiet_NaN());
      (c++)->times.push_back(pass ? utcNanoseconds(leaps, pass->pass.crossingTai)
                                  : std::numeric_limits<std::int64_t>::min());
      (c++)->doubles.push_back(pass ? pass->sunElevationDeg : none);
      (c++)->doubles.push_back(pass ? record.offsetsMin[i] : none);
      ++records.count;
    }
  }
  return records;
}

}  // namespace
#endif

py::dict answerMatchups(const kova::Search &search, const OptionPairs &options,
                        const std::optional<std::string> &table) {
#if KOVA_HAVE_AREA
  kova::MatchupRequest request;
  std::string error;
  std::string name;
  bool unusableTable = false;  // the records' times cannot be converted
  {
    py::gil_scoped_release release;
    kova::MatchupOptionReader reader(&request);
    for (const auto &option : options) {
      if (!reader.read(option.first, option.second ? &*option.second : nullptr, &error)) break;
      if (option.first == "observations" && option.second) name = *option.second;
    }
    std::string bytes;
    if (error.empty() && search.leapSeconds().status() != TIME_OK) {
      unusableTable = true;
    } else if (error.empty() && request.observations) {
      if (table) {
        bytes = *table;
      } else if (!kova_io::readSitesFile(name, kova::mission::kMaxSitesFileBytes, &bytes, &error)) {
        error = "--observations " + name + ": " + error;
      }
    }
    kova::AreaError fault;
    std::vector<kova::Observation> records;
    if (error.empty() && !unusableTable && request.observations &&
        !kova::parseObservationsCsv(bytes, search.leapSeconds(), request.radius.has_value(),
                                    request.radius.value_or(0.0f), &records, &fault)) {
      error = "--observations " + name + ": " + fault.text;
    }
    if (error.empty() && request.observations) request.observations = std::move(records);
  }
  if (!error.empty()) throw py::value_error(error);
  if (unusableTable) {
    py::dict answer;
    answer["failure"] = kova::failureName(kova::Failure::kDates);
    answer["failure_text"] =
        "the records' times cannot be converted to TAI: no usable leap-second table " +
        search.leapSecondFile();
    answer["failed_search"] = py::list();
    answer["messages"] = py::list();
    answer["notices"] = py::list();
    answer["records"] = py::none();
    return answer;
  }

  SignalWatch signals;
  const kova::RunControl control = signals.control();
  kova::MatchupResult result;
  Records records;
  std::vector<std::string> messages;
  {
    py::gil_scoped_release release;
    result = kova::runMatchups(search, request, control);
    if (result.ok()) records = matchupRecords(request, result, search.leapSeconds());
    for (const kova::MatchupRecord &record : result.records) {
      messages.insert(messages.end(), record.newMessages.begin(), record.newMessages.end());
    }
  }
  signals.raisePending();

  py::dict answer;
  answer["failure"] = kova::failureName(result.failure);
  answer["failure_text"] = result.failureText;
  py::list failedSearch;
  for (const kova::Message &message : result.failedSearch) failedSearch.append(message.text);
  answer["failed_search"] = failedSearch;
  answer["messages"] = messages;
  answer["notices"] = result.notices;
  answer["records"] = result.ok() ? py::object(recordArray(records)) : py::object(py::none());
  return answer;
#else
  (void)search;
  (void)options;
  (void)table;
  throw py::value_error(
      "matchups: this build has no matchups (the area library needs GEOS and nlohmann-json)");
#endif
}

}  // namespace kovapy
