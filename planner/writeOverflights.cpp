// writeOverflights: a run's output in the format its options ask for, the one routine the
// command line and the web server both write their answers with.
//
// Given:    search   the Search the run was made with (its swath model draws the KML)
//           options  the query and its --format
//           result   the run (runOverflightSearch returned 0)
//           dtstamp  the calendar's DTSTAMP, "YYYYMMDDTHHMMSSZ" (icsTimestamp)
//           out      the stream to write to
// Returned: nothing; on out the --format output: text the finder's report (writeTextReport),
//           csv, json, ics or kml the data (geojson is a region's, of runManyPoints:
//           nothing here).
// Notes:    The search's messages are not written here: with text they come first, on the
//           same stream, and the caller writes them (the command line before its map, the
//           server into the answer); with the other formats they are not part of the output.
// Calls:    writeTextReport, writeCsv, writeJson, writeIcs, writeKml.
#include "maps.h"
#include "planner.h"

void writeOverflights(const kova::Search &search, const PlannerOptions &options,
                      const SearchResult &result, const std::string &dtstamp, std::FILE *out) {
  switch (options.format) {
    case OutputFormat::kText:
      writeTextReport(result, out);
      break;
    case OutputFormat::kCsv:
      writeCsv(result, out);
      break;
    case OutputFormat::kJson:
      writeJson(options, result, out);
      break;
    case OutputFormat::kIcs:
      writeIcs(options, result, dtstamp, out);
      break;
    case OutputFormat::kKml:
      writeKml(options, result, search.model(), out);
      break;
    case OutputFormat::kGeojson:  // a region's cells only (runManyPoints)
      break;
  }
}
