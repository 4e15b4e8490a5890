// kova::renderPlan: the whole output of a run held in memory.
//
// Given:    request  the run's request
//           result   its result with every point (runPlan without a consumer)
//           model    the swath model the search read (KML draws the tracks with it)
//           dtstamp  the calendar's DTSTAMP, "YYYYMMDDTHHMMSSZ" (icsTimestamp)
// Returned: (value)  PlanWriter's head, each point's piece in order, and its tail: the bytes
//                    the command line writes on standard output for the same run, but for a
//                    point run's text format, whose search messages the caller writes first
// Calls:    PlanWriter.
#include "formats.h"

namespace kova {

std::string renderPlan(const PlanRequest &request, const PlanResult &result,
                       const SwathModel &model, const std::string &dtstamp) {
  PlanWriter writer(request, model, dtstamp);
  std::string out = writer.head();
  for (const PlanPoint &point : result.points) out += writer.point(point);
  return out + writer.tail();
}

}  // namespace kova
