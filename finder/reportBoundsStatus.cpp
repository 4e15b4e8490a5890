// reportBoundsStatus: what a search prints for the status of one swath-bounds call.
//
// Given:    module   the search's source module, named in the message
//           line     the line of the BNDspatialBound call in that module's source
//           status   the call's status
//           width    the swath width of the step, km
//           minLat, maxLat, minLon, maxLon   the box passed to the call, degrees
// Returned: nothing; on BND_OK nothing is printed, on BND_DEFAULT_PARAMS the warning is
//           printed and the search goes on with the default-parameter bounds.
// Notes:    The texts are boundsStatusText's. Every other status ends the process with exit status 1 after its message:
//           a negative width, a box whose minimum lies above its maximum (neither can arise
//           with the searches' boxes), a box beyond the swath's reach (a point farther from
//           the equator than the narrowest swath reaches), or an unknown code. The texts
//           begin with two line breaks; the warning and the out-of-reach error are whole
//           lines (they end with one extra line break).
// Calls:    boundsStatusText, printf, exit.
#include <cstdio>
#include <cstdlib>

#include "finder.h"

void reportBoundsStatus(const char *module, int line, int status, float width, float minLat,
                        float maxLat, float minLon, float maxLon) {
  bool isError = false;
  const std::string text =
      boundsStatusText(module, line, status, width, {minLat, maxLat, minLon, maxLon}, &isError);
  std::fputs(text.c_str(), stdout);
  if (isError) {
    std::exit(1);
  }
}
