// plannerQuery: the search library's query for the options of overflights.
//
// Given:    options   dates, point (single precision), radius, and --band
// Returned: the query: the band or the point search over the dates (start at 00:00:00,
//           stop at 01:00:00 UTC, as the programs take them).
// Calls:    nothing.
#include "planner.h"

kova::Query plannerQuery(const PlannerOptions &options) {
  kova::Query query;
  query.kind = options.band ? kova::SearchKind::kBand : kova::SearchKind::kPoint;
  query.start = {options.start.year, options.start.month, options.start.day};
  query.stop = {options.stop.year, options.stop.month, options.stop.day};
  query.latitude = options.latitude;
  query.longitude = options.longitude;
  query.radius = options.radius;
  return query;
}
