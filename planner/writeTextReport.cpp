// writeTextReport: the finder's report of a run, or the band program's lines, byte for byte
// as locatePasses and locateBandPasses print them.
//
// Given:    result  the query and the search's answer
//           out     the stream
// Returned: nothing; kova::finderReport's text is written on out.
// Notes:    The messages that the finder prints before the report (notices, warnings) are
//           written by the caller, in their order, on the same stream.
// Calls:    kova::finderReport.
#include "planner.h"

void writeTextReport(const SearchResult &result, std::FILE *out) {
  std::fputs(kova::finderReport(result.query, result.search).c_str(), out);
}
