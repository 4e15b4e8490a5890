// plan.h: the planning library: one request type for every kind of run, one validator, and
// the one engine (runPlan) that searches a request's points on a kova::Search and returns
// values. The command line, the web server and the Python module are front ends on it: they
// read their users' words into a PlanRequest, call runPlan, and render the result (formats/,
// maps/). Nothing here prints, exits, opens a file or reads an argument vector.
#ifndef KOVA_PLAN_H
#define KOVA_PLAN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kova_search.h"
#include "plan_request.h"
#include "plan_result.h"

namespace date {
class time_zone;  // a zone of the system's time-zone database (date/tz.h)
}

namespace kova {

// How a caller follows and stops a run.
struct RunControl {
  // Called on the calling thread after each point is done, in order: points done of the
  // run's (the shard's) points. May be empty.
  std::function<void(std::int64_t done, std::int64_t total)> progress;
  // Asked by the orbit loop of every search and before every point: a stopped run ends with
  // Failure::kStopped.
  kova::StopToken stop;
  // Called on the worker thread that searched each point of a many-point run, as soon as
  // it is searched and before it is handed on in order: the caller's own work on the point
  // (its output piece, left in PlanPoint::prepared), done on every thread at once. Called
  // from several threads at once; may be empty.
  std::function<void(PlanPoint &point)> prepare;
};

// Called with each point of a run, in the run's order, on the calling thread, as soon as it
// and every point before it are searched (the chunked form).
using PointConsumer = std::function<void(const PlanPoint &point)>;

// The run of a request on a search: the request validated (Failure::kValues and the
// validator's text when refused), then its points searched: the single point (or the
// band's) as a one-point run, or the sites or the cells of the shard on the request's
// threads, each thread with a PointSearcher of its own. The result holds every point, in
// order; the failure, when there is one, as a code and a text.
PlanResult runPlan(const kova::Search &search, const PlanRequest &request,
                   const RunControl &control);

// The same run handed point by point to onPoint (in order, as soon as each is ready), so
// that a caller can write a run too large to hold; the result holds everything but the
// points. A failure ends the run: the points before it have been handed over.
PlanResult runPlan(const kova::Search &search, const PlanRequest &request,
                   const RunControl &control, const PointConsumer &onPoint);

// The warnings for a point run's range that reaches past the prediction table's last orbit
// or the mission's last orbit, each naming that orbit and its UTC date (one line each,
// without a line break); empty when the range lies within both.
std::vector<std::string> rangeCoverageWarnings(const kova::Search &search,
                                               const date::year_month_day &stop, int lastOrbit);

// The same warnings from the dates alone (the last orbit a search of start .. stop
// examines, searchedOrbitRange), for a front end that says them before the run's points:
// those of every run of these dates; empty when the dates would end the search.
std::vector<std::string> dateRangeWarnings(const kova::Search &search,
                                           const date::year_month_day &start,
                                           const date::year_month_day &stop);

// The refusal of a point search beyond the swath's reach: "--lat L: the swath reaches no
// farther than R degrees from the equator (...), so no pass covers this latitude".
std::string swathReachRefusal(float latitude, double reachDeg);

// ---- Local civil time ----------------------------------------------------------------------

// The zone of an IANA name in the system's time-zone database; null (and *error naming it)
// when there is none. Safe from any thread: the lookup and the zone's first use are done
// under a lock, and the zone is only read afterwards.
const date::time_zone *findTimeZone(const std::string &name, std::string *error);

// "YYYY-MM-DDThh:mm:ssZ" as the zone's civil time with its offset at that instant,
// "YYYY-MM-DDThh:mm:ss-05:00"; empty when the text is not of that form.
std::string localTimeText(const date::time_zone &zone, const std::string &utc);

}  // namespace kova

#endif  // KOVA_PLAN_H
