// textReport: the finder's report of a point run, or the band program's lines, byte for byte
// as locatePasses and locateBandPasses print them.
//
// Given:    request  the query (its dates, and whether it is the band search)
//           point    the point as searched and its passes
// Returned: (value)  kova::finderReport's text
// Notes:    The messages that the finder prints before the report (notices, warnings) are
//           written by the caller, in their order, on the same stream.
// Calls:    kova::finderReport, kova::pointQuery, kova::pointSearchResult.
#include "formats.h"

namespace kova {

std::string textReport(const kova::PlanRequest &request, const kova::PlanPoint &point) {
  return kova::finderReport(kova::pointQuery(request, point), kova::pointSearchResult(point));
}

}  // namespace kova
