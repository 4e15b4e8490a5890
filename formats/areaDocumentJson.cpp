// areaDocumentJson: an area run whole, as one JSON document: its passes, its figures and its
// curve.
//
// Given:    request  the run (its dates, radius, cell and conditions)
//           run      the area's cells and figures (PlanResult::area)
// Returned: (value) one object: the members of the pass list as --area --format json
//           writes it (cells, fraction_seen, passes), then "figures" (the object --stats
//           writes: cells, passes, the gaps, time_to_full_h, fraction_seen), "curve" (the
//           rows of --curve: time_utc, time_tai, orbit, segment, new_cells, fraction_seen,
//           in time order) and "conditions" (the conditions applied, {} for none); a line
//           end after it. Without the area library: empty.
// Notes:    The pass list and the figures are areaOutput's own texts, so that they are the
//           command line's byte for byte.
// Calls:    areaOutput, shortestReal, jsonQuoted, conditionsJsonObject, kova::segmentName.
#include "formats.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kova {

#if KOVA_HAVE_AREA
namespace {

// A JSON object's text without its closing brace and the line end after it.
std::string opened(const std::string &object) {
  const std::size_t close = object.rfind('}');
  return close == std::string::npos ? object : object.substr(0, close);
}

// A JSON value's text without the line end after it.
std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string curveJson(const AreaRun &run) {
  std::string out = "[";
  for (std::size_t i = 0; i < run.figures.curve.size(); ++i) {
    const CoverageRow &row = run.figures.curve[i];
    out += std::string(i == 0 ? "\n" : ",\n") + "  {\"time_utc\": " + jsonQuoted(run.curveUtc[i]) +
           ", \"time_tai\": " + shortestReal(row.tai) +
           ", \"orbit\": " + std::to_string(row.orbit) +
           ", \"segment\": " + jsonQuoted(kova::segmentName(row.segment)) +
           ", \"new_cells\": " + std::to_string(row.newCells) +
           ", \"fraction_seen\": " + shortestReal(row.fraction) + "}";
  }
  return out + (run.figures.curve.empty() ? "]" : "\n]");
}

}  // namespace
#endif

std::string areaDocumentJson(const PlanRequest &request, const AreaRun &run) {
#if KOVA_HAVE_AREA
  PlanRequest passes = request;
  passes.format = PlanFormat::kJson;
  passes.stats = false;
  PlanRequest figures = passes;
  figures.stats = true;
  return opened(areaOutput(passes, run)) +
         ", \"figures\": " + withoutLineEnd(areaOutput(figures, run)) +
         ", \"curve\": " + curveJson(run) +
         ", \"conditions\": " + conditionsJsonObject(request.conditions) + "}\n";
#else
  (void)request;
  (void)run;
  return "";
#endif
}

}  // namespace kova
