// sitesOutputTail: what a sites run writes after its last site.
//
// Given:    run     the run's format
// Returned: (value) json and geojson: the "sites" (or "features") array's and the object's
//                   closing (an empty array when
//                   the part held no site); ics: the calendar's closing line; csv and text:
//                   nothing
#include "formats.h"

namespace kova {

std::string sitesOutputTail(const SitesRun &run) {
  switch (run.format) {
    case PlanFormat::kJson:
    case PlanFormat::kGeojson:
      return "\n  ]\n}\n";
    case PlanFormat::kIcs:
      return icsContentLine("END:VCALENDAR");
    default:
      return std::string();
  }
}

}  // namespace kova
