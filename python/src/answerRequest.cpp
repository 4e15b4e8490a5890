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
//                    gridInfo, else None); "conditions" (the conditions applied, in words,
//                    "" without any); "area" (an area run's answer, else None: a dict of
//                    "passes", "curve" and "cells", areaRecords' structured arrays, and
//                    "figures", a dict of cells, cells_seen, passes, fraction_seen,
//                    time_to_full_h, max_gap_h, mean_gap_h, median_gap_h, NaN where the
//                    csv leaves them empty, and total_km2); for an area run "messages" are
//                    the area's searches' messages, each once
// Statuses: KeyboardInterrupt (or what a signal handler raised) when a signal arrives
//           while a many-point run searches: the run is stopped through its stop token.
// Notes:    Called with the interpreter's lock, which is released while the run searches
//           and the records are filled. Between points the run lets Python's signal
//           handlers run (SignalWatch), so that Ctrl-C in a notebook or a script stops a
//           long region within one point's search.
// Calls:    SignalWatch, kova::runPlan, passRecords, figureRecords, areaRecords, recordArray,
//           gridInfo.
#include <pybind11/stl.h>

#include <limits>

#include "kova_python.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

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

// An area run's answer as Python values (needs the interpreter's lock).
py::object areaAnswer(const kova::PlanResult &result, const AreaRecords &records) {
#if KOVA_HAVE_AREA
  if (!result.ok() || result.area == nullptr) return py::none();
  const kova::AreaFigures &f = result.area->figures;
  const double none = std::numeric_limits<double>::quiet_NaN();
  py::dict figures;
  figures["cells"] = f.cells;
  figures["cells_seen"] = f.cellsSeen;
  figures["passes"] = f.passes.size();
  figures["fraction_seen"] = f.fractionSeen;
  figures["time_to_full_h"] = f.hasTimeToFull ? f.timeToFullH : none;
  figures["max_gap_h"] = f.gaps.hasGaps ? f.gaps.maxGapH : none;
  figures["mean_gap_h"] = f.gaps.hasGaps ? f.gaps.meanGapH : none;
  figures["median_gap_h"] = f.gaps.hasGaps ? f.gaps.medianGapH : none;
  figures["total_km2"] = result.area->cells.totalKm2;
  py::dict area;
  area["passes"] = recordArray(records.passes);
  area["curve"] = recordArray(records.curve);
  area["cells"] = recordArray(records.cells);
  area["figures"] = figures;
  return std::move(area);
#else
  (void)result;
  (void)records;
  return py::none();
#endif
}

}  // namespace

py::dict answerRequest(const kova::Search &search, const kova::PlanRequest &request) {
  const kova::PlanKind kind = kova::planKind(request);
  const bool many = kind == kova::PlanKind::kSites || kind == kova::PlanKind::kRegion;
  const bool figures = kind == kova::PlanKind::kRegion || request.stats;
  const bool area = kind == kova::PlanKind::kArea;

  SignalWatch signals;
  const kova::RunControl control = signals.control();

  kova::PlanResult result;
  Records records;
  AreaRecords areaFields;
  std::vector<std::string> messages;
  {
    py::gil_scoped_release release;
    result = kova::runPlan(search, request, control);
    if (result.ok() && area) {
#if KOVA_HAVE_AREA
      areaFields = areaRecords(*result.area, search.leapSeconds());
      messages = result.area->messages;
#endif
    } else if (result.ok()) {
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
  signals.raisePending();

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
  answer["records"] =
      result.ok() && !area ? py::object(recordArray(records)) : py::object(py::none());
  answer["grid"] = kind == kova::PlanKind::kRegion && result.grid.rows > 0
                       ? py::object(gridInfo(result.grid))
                       : py::object(py::none());
  answer["conditions"] = result.conditions;
  answer["area"] = areaAnswer(result, areaFields);
  return answer;
}

}  // namespace kovapy
