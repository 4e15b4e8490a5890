// labelAnswer: the content type and download name of an answer in one of the planner's formats.
//
// Given:    format  the answer's format
//           stem    the download's file name without its extension (e.g.
//                   "kova-passes-2011-11-15-2011-11-30")
// Returned: answer->contentType  text/plain, text/csv, application/json, application/geo+json,
//                                text/calendar or the KML type (text types in UTF-8)
//           answer->filename     <stem>.csv, .ics or .kml for the formats a browser saves as
//                                files; left as it is for the others
// Calls:    nothing.
#include "serve.h"

void labelAnswer(kova::PlanFormat format, const std::string &stem, QueryAnswer *answer) {
  switch (format) {
    case kova::PlanFormat::kText:
      answer->contentType = "text/plain; charset=utf-8";
      break;
    case kova::PlanFormat::kCsv:
      answer->contentType = "text/csv; charset=utf-8";
      answer->filename = stem + ".csv";
      break;
    case kova::PlanFormat::kJson:
      answer->contentType = "application/json";
      break;
    case kova::PlanFormat::kGeojson:
      answer->contentType = "application/geo+json";
      break;
    case kova::PlanFormat::kIcs:
      answer->contentType = "text/calendar; charset=utf-8";
      answer->filename = stem + ".ics";
      break;
    case kova::PlanFormat::kGeotiff:
      answer->contentType = "image/tiff";
      answer->filename = stem + ".tif";
      break;
    case kova::PlanFormat::kNetcdf:
      answer->contentType = "application/x-netcdf";
      answer->filename = stem + ".nc";
      break;
    case kova::PlanFormat::kKml:
      answer->contentType = "application/vnd.google-earth.kml+xml";
      answer->filename = stem + ".kml";
      break;
  }
}
