// kovapy::areaRecords: an area run's passes, curve and cells as the fields of
// kova.Search.area.
//
// Given:    run      PlanResult::area of an area run that ended well
//           leaps    the leap-second table of the search that ran it
// Returned: (value)  passes: one record per pass over the area, by first crossing (the
//                    order of --area --format csv): orbit (int32), segment (text),
//                    area_fraction (float64), cells_seen (int32), first_crossing_utc,
//                    last_crossing_utc (texts), first_crossing_tai, last_crossing_tai
//                    (float64), then first_crossing_time, last_crossing_time
//                    (datetime64[ns], utcNanoseconds);
//                    curve: one record per pass that first sees some cells (the --curve
//                    csv's rows): time_utc (text), time_tai (float64), orbit (int32),
//                    segment (text), new_cells (int32), fraction_seen (float64), then time
//                    (datetime64[ns]);
//                    cells: one record per cell whose centre lies inside the area, in grid
//                    order: lat, lon (float32, the centre as searched), south, west, north,
//                    east (float64, degrees, longitudes contiguous as the area's),
//                    weight_km2 (float64, its surface on the sphere), times_seen (int32,
//                    the passes that see it)
// Notes:    The values are the run's own (the texts the csv writes, the doubles it writes
//           as their shortest texts), never text read back. The cells' counts fit int32:
//           an area has at most kMaxAreaCells cells. Without the area library: no records.
// Calls:    utcNanoseconds, kova::segmentName.
#include "kova_python.h"
#if KOVA_HAVE_AREA
#include "plan_area.h"
#endif

namespace kovapy {

namespace {

Column &addColumn(Records *records, Column::Kind kind, const char *name, std::size_t minWidth = 1) {
  Column column;
  column.kind = kind;
  column.name = name;
  column.minWidth = minWidth;
  records->columns.push_back(std::move(column));
  return records->columns.back();
}

}  // namespace

AreaRecords areaRecords(const kova::AreaRun &run, const kova::LeapSecondTable &leaps) {
  using Kind = Column::Kind;
  AreaRecords out;
  Records &passes = out.passes;
  addColumn(&passes, Kind::kInt32, "orbit");
  addColumn(&passes, Kind::kText, "segment", 10);
  addColumn(&passes, Kind::kFloat64, "area_fraction");
  addColumn(&passes, Kind::kInt32, "cells_seen");
  addColumn(&passes, Kind::kText, "first_crossing_utc", 20);
  addColumn(&passes, Kind::kText, "last_crossing_utc", 20);
  addColumn(&passes, Kind::kFloat64, "first_crossing_tai");
  addColumn(&passes, Kind::kFloat64, "last_crossing_tai");
  addColumn(&passes, Kind::kTime, "first_crossing_time");
  addColumn(&passes, Kind::kTime, "last_crossing_time");

  Records &curve = out.curve;
  addColumn(&curve, Kind::kText, "time_utc", 20);
  addColumn(&curve, Kind::kFloat64, "time_tai");
  addColumn(&curve, Kind::kInt32, "orbit");
  addColumn(&curve, Kind::kText, "segment", 10);
  addColumn(&curve, Kind::kInt32, "new_cells");
  addColumn(&curve, Kind::kFloat64, "fraction_seen");
  addColumn(&curve, Kind::kTime, "time");

  Records &cells = out.cells;
  addColumn(&cells, Kind::kFloat32, "lat");
  addColumn(&cells, Kind::kFloat32, "lon");
  for (const char *name : {"south", "west", "north", "east", "weight_km2"}) {
    addColumn(&cells, Kind::kFloat64, name);
  }
  addColumn(&cells, Kind::kInt32, "times_seen");

#if KOVA_HAVE_AREA
  const kova::AreaFigures &f = run.figures;
  passes.count = f.passes.size();
  for (std::size_t i = 0; i < f.passes.size(); ++i) {
    const kova::AreaPass &p = f.passes[i];
    auto c = passes.columns.begin();
    (c++)->ints.push_back(p.orbit);
    (c++)->texts.emplace_back(kova::segmentName(p.segment));
    (c++)->doubles.push_back(p.areaFraction);
    (c++)->ints.push_back(static_cast<std::int32_t>(p.cells));
    (c++)->texts.push_back(run.firstUtc[i]);
    (c++)->texts.push_back(run.lastUtc[i]);
    (c++)->doubles.push_back(p.firstTai);
    (c++)->doubles.push_back(p.lastTai);
    (c++)->times.push_back(utcNanoseconds(leaps, p.firstTai));
    (c++)->times.push_back(utcNanoseconds(leaps, p.lastTai));
  }
  curve.count = f.curve.size();
  for (std::size_t i = 0; i < f.curve.size(); ++i) {
    const kova::CoverageRow &row = f.curve[i];
    auto c = curve.columns.begin();
    (c++)->texts.push_back(run.curveUtc[i]);
    (c++)->doubles.push_back(row.tai);
    (c++)->ints.push_back(row.orbit);
    (c++)->texts.emplace_back(kova::segmentName(row.segment));
    (c++)->ints.push_back(static_cast<std::int32_t>(row.newCells));
    (c++)->doubles.push_back(row.fraction);
    (c++)->times.push_back(utcNanoseconds(leaps, row.tai));
  }
  cells.count = run.cells.cells.size();
  for (std::size_t i = 0; i < run.cells.cells.size(); ++i) {
    const kova::AreaCell &cell = run.cells.cells[i];
    auto c = cells.columns.begin();
    (c++)->floats.push_back(cell.lat);
    (c++)->floats.push_back(cell.lon);
    (c++)->doubles.push_back(cell.south);
    (c++)->doubles.push_back(cell.west);
    (c++)->doubles.push_back(cell.north);
    (c++)->doubles.push_back(cell.east);
    (c++)->doubles.push_back(cell.weightKm2);
    (c++)->ints.push_back(i < run.timesSeen.size() ? run.timesSeen[i] : 0);
  }
#else
  (void)run;
  (void)leaps;
#endif
  return out;
}

}  // namespace kovapy
