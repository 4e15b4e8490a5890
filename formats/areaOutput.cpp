// areaOutput: an area run's output: its passes, or with --stats its figures, as csv or json;
// its passes with their shapes as geojson or kml.
//
// Given:    request  the run (--format csv or json, --stats)
//           run      the area's cells and figures (PlanResult::area)
// Returned: (value) csv: the header and one row per pass (orbit, segment, area_fraction,
//           cells_seen, first_crossing_utc, last_crossing_utc, first_crossing_tai,
//           last_crossing_tai), by first crossing; with --stats the header and one row
//           (cells, passes, max_gap_h, mean_gap_h, median_gap_h, time_to_full_h,
//           fraction_seen). json: one object with the same names ("passes" an array of the
//           passes' objects, or with --stats the figures' members). geojson and kml (not
//           with --stats): areaGeojson and areaKml.
// Notes:    Reals are the shortest texts that read back exactly. The gap figures are empty
//           (null) with fewer than two passes; time_to_full_h is empty (null) when some
//           cell is never seen within the window. Without the area library: empty.
// Calls:    areaGeojson, areaKml, shortestReal, jsonQuoted, kova::segmentName.
#include "formats.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kova {

#if KOVA_HAVE_AREA
namespace {

std::string realOrEmpty(bool has, double value, const char *empty) {
  return has ? shortestReal(value) : std::string(empty);
}

std::string statsCsv(const AreaFigures &f) {
  return "cells,passes,max_gap_h,mean_gap_h,median_gap_h,time_to_full_h,fraction_seen\n" +
         std::to_string(f.cells) + "," + std::to_string(f.passes.size()) + "," +
         realOrEmpty(f.gaps.hasGaps, f.gaps.maxGapH, "") + "," +
         realOrEmpty(f.gaps.hasGaps, f.gaps.meanGapH, "") + "," +
         realOrEmpty(f.gaps.hasGaps, f.gaps.medianGapH, "") + "," +
         realOrEmpty(f.hasTimeToFull, f.timeToFullH, "") + "," + shortestReal(f.fractionSeen) +
         "\n";
}

std::string statsJson(const AreaFigures &f) {
  return "{\"cells\": " + std::to_string(f.cells) +
         ", \"passes\": " + std::to_string(f.passes.size()) +
         ", \"max_gap_h\": " + realOrEmpty(f.gaps.hasGaps, f.gaps.maxGapH, "null") +
         ", \"mean_gap_h\": " + realOrEmpty(f.gaps.hasGaps, f.gaps.meanGapH, "null") +
         ", \"median_gap_h\": " + realOrEmpty(f.gaps.hasGaps, f.gaps.medianGapH, "null") +
         ", \"time_to_full_h\": " + realOrEmpty(f.hasTimeToFull, f.timeToFullH, "null") +
         ", \"fraction_seen\": " + shortestReal(f.fractionSeen) + "}\n";
}

}  // namespace
#endif

std::string areaOutput(const PlanRequest &request, const AreaRun &run) {
#if KOVA_HAVE_AREA
  const AreaFigures &f = run.figures;
  if (planFormat(request) == PlanFormat::kGeojson) return areaGeojson(request, run);
  if (planFormat(request) == PlanFormat::kKml) return areaKml(request, run);
  const bool json = planFormat(request) == PlanFormat::kJson;
  if (request.stats) return json ? statsJson(f) : statsCsv(f);
  std::string out = json ? "{\"cells\": " + std::to_string(f.cells) +
                               ", \"fraction_seen\": " + shortestReal(f.fractionSeen) +
                               ", \"passes\": ["
                         : std::string(
                               "orbit,segment,area_fraction,cells_seen,first_crossing_utc,"
                               "last_crossing_utc,first_crossing_tai,last_crossing_tai\n");
  for (std::size_t i = 0; i < f.passes.size(); ++i) {
    const AreaPass &p = f.passes[i];
    if (json) {
      out += std::string(i == 0 ? "\n" : ",\n") + "  {\"orbit\": " + std::to_string(p.orbit) +
             ", \"segment\": " + jsonQuoted(kova::segmentName(p.segment)) +
             ", \"area_fraction\": " + shortestReal(p.areaFraction) +
             ", \"cells_seen\": " + std::to_string(p.cells) +
             ", \"first_crossing_utc\": " + jsonQuoted(run.firstUtc[i]) +
             ", \"last_crossing_utc\": " + jsonQuoted(run.lastUtc[i]) +
             ", \"first_crossing_tai\": " + shortestReal(p.firstTai) +
             ", \"last_crossing_tai\": " + shortestReal(p.lastTai) + "}";
    } else {
      out += std::to_string(p.orbit) + "," + kova::segmentName(p.segment) + "," +
             shortestReal(p.areaFraction) + "," + std::to_string(p.cells) + "," + run.firstUtc[i] +
             "," + run.lastUtc[i] + "," + shortestReal(p.firstTai) + "," + shortestReal(p.lastTai) +
             "\n";
    }
  }
  if (json) out += f.passes.empty() ? "]}\n" : "\n]}\n";
  return out;
#else
  (void)request;
  (void)run;
  return "";
#endif
}

}  // namespace kova
