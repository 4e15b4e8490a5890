// kovapy::figureRecords: the revisit figures of a run as the fields of kova.stats and
// kova.coverage.
//
// Given:    request  the run: a sites run with stats, or a region run
//           result   runPlan's result of it, ok, with every point
// Returned: (value)  one record per point in the run's order (a site in the file's order, a
//                    cell row by row from the south-west corner): for a site "site" (its
//                    name), latitude and longitude (float32, as searched), radius_km (int32,
//                    the radius searched); for a cell lat and lon (float32, its centre as
//                    searched); then passes, ascending, descending, day_passes (int32),
//                    first_utc, last_utc (texts, "" with no pass), max_gap_h, mean_gap_h,
//                    median_gap_h (float64, NaN with fewer than two passes): the csv's
//                    columns and values
#include <limits>

#include "kova_python.h"

namespace kovapy {

Records figureRecords(const kova::PlanRequest &request, const kova::PlanResult &result) {
  using Kind = Column::Kind;
  const bool sites = result.kind == kova::PlanKind::kSites;
  const std::size_t count = result.points.size();
  Records records;
  records.count = count;
  auto add = [&records](Kind kind, const char *name, std::size_t minWidth = 1) -> Column & {
    Column column;
    column.kind = kind;
    column.name = name;
    column.minWidth = minWidth;
    records.columns.push_back(std::move(column));
    return records.columns.back();
  };
  if (sites) {
    add(Kind::kText, "site");
    add(Kind::kFloat32, "latitude");
    add(Kind::kFloat32, "longitude");
    add(Kind::kInt32, "radius_km");
  } else {
    add(Kind::kFloat32, "lat");
    add(Kind::kFloat32, "lon");
  }
  for (const char *name : {"passes", "ascending", "descending", "day_passes"}) {
    add(Kind::kInt32, name);
  }
  add(Kind::kText, "first_utc", 20);
  add(Kind::kText, "last_utc", 20);
  for (const char *name : {"max_gap_h", "mean_gap_h", "median_gap_h"}) add(Kind::kFloat64, name);

  const double none = std::numeric_limits<double>::quiet_NaN();
  for (const kova::PlanPoint &point : result.points) {
    auto column = records.columns.begin();
    if (sites) {
      (column++)->texts.push_back((*request.sites)[static_cast<std::size_t>(point.index)].name);
      (column++)->floats.push_back(point.latitude);
      (column++)->floats.push_back(point.longitude);
      (column++)->ints.push_back(static_cast<std::int32_t>(point.radiusUsed));
    } else {
      (column++)->floats.push_back(point.cell.lat);
      (column++)->floats.push_back(point.cell.lon);
    }
    const kova::RevisitFigures &f = point.figures;
    (column++)->ints.push_back(f.passes);
    (column++)->ints.push_back(f.ascending);
    (column++)->ints.push_back(f.descending);
    (column++)->ints.push_back(f.dayPasses);
    (column++)->texts.push_back(f.firstUtc);
    (column++)->texts.push_back(f.lastUtc);
    (column++)->doubles.push_back(f.hasGaps ? f.maxGapH : none);
    (column++)->doubles.push_back(f.hasGaps ? f.meanGapH : none);
    (column++)->doubles.push_back(f.hasGaps ? f.medianGapH : none);
  }
  return records;
}

}  // namespace kovapy
