// reportBoundsStatus: what a search prints for the status of one swath-bounds call.
//
// Given:    module   the search's source module, named in the message
//           line     the line of the BNDspatialBound call in that module's source
//           status   the call's status
//           width    the swath width of the step, km
//           minLat, maxLat, minLon, maxLon   the box passed to the call, degrees
// Returned: nothing; on BND_OK nothing is printed, on BND_DEFAULT_PARAMS the warning is
//           printed and the search goes on with the default-parameter bounds.
// Notes:    Every other status ends the process with exit status 1 after its message:
//           a negative width, a box whose minimum lies above its maximum (neither can arise
//           with the searches' boxes), a box beyond the swath's reach (a point farther from
//           the equator than the narrowest swath reaches), or an unknown code. The texts
//           begin with two line breaks; the warning and the out-of-reach error are whole
//           lines (they end with one extra line break).
#include <cstdio>
#include <cstdlib>

#include "bnd_swath.h"
#include "pass_search.h"

void reportBoundsStatus(const char *module, int line, int status, float width, float minLat,
                        float maxLat, float minLon, float maxLon) {
  if (status == BND_OK) {
    return;
  }
  if (status == BND_DEFAULT_PARAMS) {
    std::printf("\n\nWARNING in file %s, line %d, returned from call", module, line);
    std::printf("\nto BNDspatialBound. Using default model parameters.\n\n");  // a line
    return;
  }
  std::printf("\n\nERROR in file %s, line %d, returned from call", module, line);
  switch (status) {
    case BND_NEGATIVE_WIDTH:
      std::printf("\nto BNDspatialBound. Negative swath width input.");
      std::printf("\nSwath width = %f\n\n", static_cast<double>(width));
      break;
    case BND_LAT_MIN_ABOVE_MAX:
      std::printf("\nto BNDspatialBound. Min > Max Latitude.");
      std::printf("\nMin lat = %f,  Max lat = %f\n\n", static_cast<double>(minLat),
                  static_cast<double>(maxLat));
      break;
    case BND_LON_MIN_ABOVE_MAX:
      std::printf("\nto BNDspatialBound. Min > Max Longitude.");
      std::printf("\nMin lon = %f,  Max lon = %f\n\n", static_cast<double>(minLon),
                  static_cast<double>(maxLon));
      break;
    case BND_BOX_OUTSIDE_SWATH:
      std::printf("\nto BNDspatialBound. Box N or S of swath boundaries.\n\n");  // a line
      break;
    default:
      std::printf("\nto BNDspatialBound. Unknown error code = %d\n\n", status);
      break;
  }
  std::exit(1);
}
