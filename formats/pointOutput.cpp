// pointOutput: a point run's output in the format its options ask for, the one routine the
// command line and the web server both write their answers with.
//
// Given:    model    the swath model the search read (it draws the KML)
//           request  the query and its --format
//           point    the point as searched (kova::runPlan) and its passes
//           dtstamp  the calendar's DTSTAMP, "YYYYMMDDTHHMMSSZ" (icsTimestamp)
// Returned: (value)  the --format output: text the finder's report (textReport), csv, json,
//           ics, kml or geojson the data (geotiff and netcdf are a region's: nothing here).
// Notes:    The search's messages are not written here: with text they come first, on the
//           same stream, and the caller writes them (the command line before its map, the
//           server into the answer); with the other formats they are not part of the output.
// Calls:    textReport, pointCsv, pointJson, pointIcs, pointKml, pointGeojson.
#include "formats.h"

namespace kova {

std::string pointOutput(const kova::Search::Model &model, const kova::PlanRequest &request,
                        const kova::PlanPoint &point, const std::string &dtstamp) {
  switch (kova::planFormat(request)) {
    case PlanFormat::kText:
      return textReport(request, point);
    case PlanFormat::kCsv:
      return pointCsv(request, point);
    case PlanFormat::kJson:
      return pointJson(request, point);
    case PlanFormat::kIcs:
      return pointIcs(request, point, dtstamp);
    case PlanFormat::kKml:
      return pointKml(request, point, model);
    case PlanFormat::kGeojson:
      return pointGeojson(request, point, model);
    case PlanFormat::kGeotiff:  // a region's grid only, to a file
    case PlanFormat::kNetcdf:
      break;
  }
  return std::string();
}

}  // namespace kova
