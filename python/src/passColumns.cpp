// kovapy::passColumns: the fields of the passes of kova.passes and kova.sites, empty.
//
// Given:    sites       a sites run: "site" first
//           localTimes  a run with a time zone: local_time last
// Returned: (value)     no records, the columns in order: [site], orbit, range_km (int32),
//                       segment (at least 10 characters), direction (2), crossing_utc (20),
//                       crossing_tai (float64), lmst (8), lon_max_lat (float32),
//                       crossing_time (datetime64[ns]), [local_time (25)]
// Notes:    The csv's columns in its order, with crossing_time before local_time, so that
//           the fields without a time zone (kova.PASS_DTYPE) are those of every run.
#include "kova_python.h"

namespace kovapy {

namespace {
// The width of local_time: at least that of "2011-11-14T21:02:14-05:00".
constexpr std::size_t kLocalTimeWidth = 25;
}  // namespace

Records passColumns(bool sites, bool localTimes) {
  using Kind = Column::Kind;
  Records records;
  auto add = [&records](Kind kind, const char *name, std::size_t minWidth = 1) {
    Column column;
    column.kind = kind;
    column.name = name;
    column.minWidth = minWidth;
    records.columns.push_back(std::move(column));
  };
  if (sites) add(Kind::kText, "site");
  add(Kind::kInt32, "orbit");
  add(Kind::kInt32, "range_km");
  add(Kind::kText, "segment", 10);
  add(Kind::kText, "direction", 2);
  add(Kind::kText, "crossing_utc", 20);
  add(Kind::kFloat64, "crossing_tai");
  add(Kind::kText, "lmst", 8);
  add(Kind::kFloat32, "lon_max_lat");
  add(Kind::kTime, "crossing_time");
  if (localTimes) add(Kind::kText, "local_time", kLocalTimeWidth);
  return records;
}

}  // namespace kovapy
