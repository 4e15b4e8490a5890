// kova::formatName: the name of an output format, as the command line's --format takes it.
//
// Given:    format  a PlanFormat
// Returned: (function) "text", "csv", "json", "ics", "kml", "geojson", "geotiff" or
//                     "netcdf"
// Calls:    nothing.
#include "plan.h"

namespace kova {

const char *formatName(PlanFormat format) {
  switch (format) {
    case PlanFormat::kText:
      return "text";
    case PlanFormat::kCsv:
      return "csv";
    case PlanFormat::kJson:
      return "json";
    case PlanFormat::kIcs:
      return "ics";
    case PlanFormat::kKml:
      return "kml";
    case PlanFormat::kGeojson:
      return "geojson";
    case PlanFormat::kGeotiff:
      return "geotiff";
    case PlanFormat::kNetcdf:
      return "netcdf";
  }
  return "text";
}

}  // namespace kova
