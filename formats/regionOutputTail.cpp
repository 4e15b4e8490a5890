// regionOutputTail: what a region run writes after its last cell.
//
// Given:    run     the run's format
// Returned: (value) json and geojson: the array's and the object's closing (an empty array
//                   when the part held no cell); csv: nothing
#include "formats.h"

namespace kova {

std::string regionOutputTail(const RegionRun &run) {
  return run.format == PlanFormat::kCsv ? std::string() : "\n  ]\n}\n";
}

}  // namespace kova
