// kovapy::passRecords: the passes of a run as the fields of kova.passes and kova.sites.
//
// Given:    request  the run (its kind, its sites, its time zone)
//           result   runPlan's result of it, ok, with every point
//           leaps    the leap-second table of the search that ran it
// Returned: (value)  one record per pass, point by point in the run's order: for a sites
//                    run "site" (the site's name, as the csv has it) first; then orbit and
//                    range_km (int32), segment, direction, crossing_utc (texts), crossing_tai
//                    (float64), lmst (text), lon_max_lat (float32): the csv's columns and
//                    values; then crossing_time (datetime64[ns], utcNanoseconds); then with
//                    a time zone local_time (text, at least 25 characters wide)
// Notes:    The values are the PassRecords' own (the texts the csv writes), never text
//           read back: crossing_tai is the search's double, lon_max_lat its float.
// Calls:    passColumns, utcNanoseconds, kova::segmentName.
#include "kova_python.h"

namespace kovapy {

Records passRecords(const kova::PlanRequest &request, const kova::PlanResult &result,
                    const kova::LeapSecondTable &leaps) {
  const bool sites = result.kind == kova::PlanKind::kSites;
  const bool localTimes = request.timeZone.has_value();
  std::size_t count = 0;
  for (const kova::PlanPoint &point : result.points) count += point.passes.size();

  Records records = passColumns(sites, localTimes);
  records.count = count;
  std::size_t c = 0;
  Column *site = sites ? &records.columns[c++] : nullptr;
  Column &orbit = records.columns[c++];
  Column &range = records.columns[c++];
  Column &segment = records.columns[c++];
  Column &direction = records.columns[c++];
  Column &utc = records.columns[c++];
  Column &tai = records.columns[c++];
  Column &lmst = records.columns[c++];
  Column &lonMaxLat = records.columns[c++];
  Column &time = records.columns[c++];
  Column *local = localTimes ? &records.columns[c++] : nullptr;
  for (const kova::PlanPoint &point : result.points) {
    for (const kova::PassRecord &record : point.passes) {
      const kova::Pass &pass = record.pass;
      if (site != nullptr) {
        site->texts.push_back((*request.sites)[static_cast<std::size_t>(point.index)].name);
      }
      orbit.ints.push_back(pass.orbit);
      range.ints.push_back(pass.rangeKm);
      segment.texts.emplace_back(kova::segmentName(pass.segment));
      direction.texts.push_back(record.direction);
      utc.texts.push_back(record.crossingUtc);
      tai.doubles.push_back(pass.crossingTai);
      lmst.texts.push_back(record.lmst);
      lonMaxLat.floats.push_back(pass.lonMaxLat);
      time.times.push_back(utcNanoseconds(leaps, pass.crossingTai));
      if (local != nullptr) local->texts.push_back(record.localTime);
    }
  }
  return records;
}

}  // namespace kovapy
