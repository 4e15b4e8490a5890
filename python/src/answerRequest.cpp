// kovapy::answerRequest: a request run on a Search, its answer as Python values.
//
// Given:    search   the Search (kova.open's)
//           request  a request readRequest accepted
// Returned: (value)  a dict: "kind" ("point", "band", "sites", "region"); "start", "stop"
//                    (the request's dates, YYYY-MM-DD) and "radius_km" (its radius as
//                    searched, 20 * n km; None without one); "failure" (the code's name,
//                    kova::failureName: "none" when the run is ok) and "failure_text"
//                    (runPlan's text, "" when the search's messages say it);
//                    "failed_search" (the texts of the failed search's messages);
//                    "messages" (the texts the run's standard error holds before its end, as
//                    the command line writes them: a point run's search messages, or the
//                    texts each point of a many-point run met first, in order); "warnings"
//                    (a point run's range past the data) and "notices" (how many points lie
//                    beyond the swath's reach), one line each; "conditions" (the
//                    conditions applied in words, conditionsText; "" without any);
//                    "records" (passRecords, or
//                    figureRecords for a sites run with stats and a region run, as a
//                    structured array; None when the run failed); "grid" (a region run's
//                    gridInfo, else None)
// Statuses: KeyboardInterrupt (or what a signal handler raised) when a signal arrives
//           while a many-point run searches: the run is stopped through its stop token.
// Notes:    Called with the interpreter's lock, which is released while the run searches
//           and the records are filled. Every 100 ms between points the run takes the lock
//           back for a moment to let Python's signal handlers run (PyErr_CheckSignals,
//           which only the main thread acts on), so that Ctrl-C in a notebook or a script
//           stops a long region within one point's search.
// Calls:    kova::runPlan, passRecords, figureRecords, recordArray, gridInfo.
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>

#include "kova_python.h"

namespace py = pybind11;

namespace kovapy {

namespace {

const char *kindName(kova::PlanKind kind) {
  switch (kind) {
    case kova::PlanKind::kBand:
      return "band";
    case kova::PlanKind::kSites:
      return "sites";
    case kova::PlanKind::kRegion:
      return "region";
    case kova::PlanKind::kArea:
      return "area";
    case kova::PlanKind::kPoint:
      break;
  }
  return "point";
}

constexpr std::chrono::milliseconds kSignalCheckInterval{100};

// A Python exception taken from the interpreter (by the thread holding its lock) and kept
// until it is raised again.
struct PendingError {
  PyObject *type = nullptr;
  PyObject *value = nullptr;
  PyObject *traceback = nullptr;
  bool pending() const { return type != nullptr; }
};

}  // namespace

py::dict answerRequest(const kova::Search &search, const kova::PlanRequest &request) {
  const kova::PlanKind kind = kova::planKind(request);
  const bool many = kind == kova::PlanKind::kSites || kind == kova::PlanKind::kRegion;
  const bool figures = kind == kova::PlanKind::kRegion || request.stats;

  std::atomic<bool> interrupted{false};
  PendingError error;
  kova::RunControl control;
  control.stop = kova::StopToken(&interrupted);
  auto lastCheck = std::chrono::steady_clock::now();
  control.progress = [&](std::int64_t, std::int64_t) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastCheck < kSignalCheckInterval || error.pending()) return;
    lastCheck = now;
    py::gil_scoped_acquire acquire;
    if (PyErr_CheckSignals() != 0) {
      PyErr_Fetch(&error.type, &error.value, &error.traceback);
      interrupted = true;
    }
  };

  kova::PlanResult result;
  Records records;
  std::vector<std::string> messages;
  {
    py::gil_scoped_release release;
    result = kova::runPlan(search, request, control);
    if (result.ok()) {
      records = figures ? figureRecords(request, result)
                        : passRecords(request, result, search.leapSeconds());
    }
    for (const kova::PlanPoint &point : result.points) {
      if (many) {
        messages.insert(messages.end(), point.newMessages.begin(), point.newMessages.end());
      } else {
        for (const kova::Message &message : point.messages) messages.push_back(message.text);
      }
    }
  }
  if (error.pending()) {
    PyErr_Restore(error.type, error.value, error.traceback);
    throw py::error_already_set();
  }

  py::dict answer;
  answer["kind"] = kindName(kind);
  answer["start"] = request.start ? py::object(py::str(kova::isoDateText(*request.start)))
                                  : py::object(py::none());
  answer["stop"] =
      request.stop ? py::object(py::str(kova::isoDateText(*request.stop))) : py::object(py::none());
  answer["radius_km"] =
      request.radius ? py::object(py::int_(static_cast<int>(kova::searchedRadius(*request.radius))))
                     : py::object(py::none());
  answer["failure"] = kova::failureName(result.failure);
  answer["failure_text"] = result.failureText;
  py::list failedSearch;
  for (const kova::Message &message : result.failedSearch) failedSearch.append(message.text);
  answer["failed_search"] = failedSearch;
  answer["messages"] = messages;
  answer["warnings"] = result.warnings;
  answer["conditions"] = result.conditions;
  answer["notices"] = result.notices;
  answer["records"] = result.ok() ? py::object(recordArray(records)) : py::object(py::none());
  answer["grid"] = kind == kova::PlanKind::kRegion && result.grid.rows > 0
                       ? py::object(gridInfo(result.grid))
                       : py::object(py::none());
  return answer;
}

}  // namespace kovapy
