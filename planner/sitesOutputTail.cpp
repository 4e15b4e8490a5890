// sitesOutputTail: what a sites run writes after its last site.
//
// Given:    run     the run's format
// Returned: (value) json: the "sites" array's and the object's closing (an empty array when
//                   the part held no site); ics: the calendar's closing line; csv and text:
//                   nothing
#include "sites.h"

std::string sitesOutputTail(const SitesRun &run) {
  switch (run.format) {
    case OutputFormat::kJson:
      return "\n  ]\n}\n";
    case OutputFormat::kIcs:
      return icsContentLine("END:VCALENDAR");
    default:
      return std::string();
  }
}
