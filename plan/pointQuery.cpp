// kova::pointQuery: the search's query of one point of a run.
//
// Given:    request  the run's request (its dates, and whether it is the band search)
//           point    the point as searched (its latitude, longitude and radius as asked)
// Returned: (value)  the kova::Query: the band or the point search over the request's dates,
//           at the point, with its radius; the dates as the programs take them (start at
//           00:00:00, stop at 01:00:00 UTC)
// Notes:    The query the finder's report (kova::finderReport) repeats in its closing lines,
//           so that the text format of every kind of run is the finder's own.
// Calls:    searchDate.
#include "plan.h"

namespace kova {

kova::Query pointQuery(const PlanRequest &request, const PlanPoint &point) {
  kova::Query query;
  query.kind = request.band ? kova::SearchKind::kBand : kova::SearchKind::kPoint;
  if (request.start) query.start = searchDate(*request.start);
  if (request.stop) query.stop = searchDate(*request.stop);
  query.latitude = point.latitude;
  query.longitude = point.longitude;
  query.radius = point.radius;
  return query;
}

}  // namespace kova
