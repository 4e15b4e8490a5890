// boundsStatusText: the message for the status of one swath-bounds call of a search.
//
// Given:    module   the search's source module, named in the message
//           line     the line of the bounds call in that module's source
//           status   the call's status
//           width    the swath width of the step, km
//           box      the box passed to the call, degrees
// Returned: (function)  empty for BND_OK; the warning for BND_DEFAULT_PARAMS (the search goes
//                       on with the default-parameter bounds); otherwise the error.
//           isError     true for an error: the search ends after the message
// Notes:    The errors are a negative width, a box whose minimum lies above its maximum
//           (neither can arise with the searches' boxes), a box beyond the swath's reach (a
//           point farther from the equator than the narrowest swath reaches), and an unknown
//           code. The texts begin with two line breaks; the warning and the out-of-reach
//           error are whole lines (they end with one extra line break).
// Calls:    formatText.
#include "bnd_swath.h"
#include "pass_search.h"

std::string boundsStatusText(const char *module, int line, int status, float width,
                             const SearchBox &box, bool *isError) {
  *isError = false;
  if (status == BND_OK) {
    return "";
  }
  if (status == BND_DEFAULT_PARAMS) {
    return formatText("\n\nWARNING in file %s, line %d, returned from call", module, line) +
           "\nto BNDspatialBound. Using default model parameters.\n\n";
  }
  *isError = true;
  std::string text = formatText("\n\nERROR in file %s, line %d, returned from call", module, line);
  switch (status) {
    case BND_NEGATIVE_WIDTH:
      text += "\nto BNDspatialBound. Negative swath width input.";
      text += formatText("\nSwath width = %f\n\n", static_cast<double>(width));
      break;
    case BND_LAT_MIN_ABOVE_MAX:
      text += "\nto BNDspatialBound. Min > Max Latitude.";
      text += formatText("\nMin lat = %f,  Max lat = %f\n\n", static_cast<double>(box.minLat),
                         static_cast<double>(box.maxLat));
      break;
    case BND_LON_MIN_ABOVE_MAX:
      text += "\nto BNDspatialBound. Min > Max Longitude.";
      text += formatText("\nMin lon = %f,  Max lon = %f\n\n", static_cast<double>(box.minLon),
                         static_cast<double>(box.maxLon));
      break;
    case BND_BOX_OUTSIDE_SWATH:
      text += "\nto BNDspatialBound. Box N or S of swath boundaries.\n\n";
      break;
    default:
      text += formatText("\nto BNDspatialBound. Unknown error code = %d\n\n", status);
      break;
  }
  return text;
}
