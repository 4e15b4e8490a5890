// loadMapLand: both resolutions of the land outlines, for the maps.
//
// Given:    directories  where to look, in order (the run's data directory first)
// Returned: the land: land-110m.rings and land-50m.rings, each from the first directory
//           that holds it
//           *notice      empty when both were read; otherwise one line naming each file that
//                        is missing from every directory or that could not be read, and
//                        what maps do instead (use the other resolution, or draw no land)
// Notes:    A missing or faulty file never fails a map; the caller says so once.
//           Calls: readLandRings.
#include <unistd.h>
#include "maps.h"

namespace kova {

MapLand loadMapLand(const std::vector<std::string> &directories, std::string *notice) {
  MapLand land;
  std::string problems;
  const struct {
    const char *name;
    LandRings *rings;
    bool *has;
  } files[] = {{"land-110m.rings", &land.coarse, &land.hasCoarse},
               {"land-50m.rings", &land.fine, &land.hasFine}};
  for (const auto &file : files) {
    std::string found;
    for (const std::string &dir : directories) {
      const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + file.name;
      if (access(path.c_str(), F_OK) == 0) {
        found = path;
        break;
      }
    }
    std::string error;
    if (found.empty()) {
      error = std::string(file.name) + " not found";
    } else if (readLandRings(found, file.rings, &error)) {
      *file.has = true;
      continue;
    }
    problems += (problems.empty() ? "" : "; ") + error;
  }
  if (problems.empty()) {
    notice->clear();
  } else {
    *notice = "land outlines: " + problems +
              (land.hasCoarse || land.hasFine ? "; maps use the other resolution"
                                              : "; maps are drawn without land");
  }
  return land;
}

}  // namespace kova
