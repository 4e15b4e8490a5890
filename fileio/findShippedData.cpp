// kova_io::findShippedData: the shipped data directory that holds the files a program needs.
//
// Given:    files      the files' names (such as long.dat and pred_fit.dat)
//           buildTree  whether the build tree's data directory is a candidate too
// Returned: (value)    the first directory of shippedDataDirs(buildTree) in which every file
//                      is a regular file the program may read; empty when none is
// Calls:    shippedDataDirs, stat, access.
#include <sys/stat.h>
#include <unistd.h>

#include "data_dirs.h"

namespace kova_io {

std::string findShippedData(const std::vector<std::string> &files, bool buildTree) {
  for (const std::string &dir : shippedDataDirs(buildTree)) {
    bool holds = true;
    for (const std::string &name : files) {
      const std::string path = dir + "/" + name;
      struct stat st {};
      holds = holds && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
              access(path.c_str(), R_OK) == 0;
    }
    if (holds) return dir;
  }
  return std::string();
}

}  // namespace kova_io
