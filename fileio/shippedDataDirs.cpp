// kova_io::shippedDataDirs: the directories where the programs look for the shipped data.
//
// Given:    buildTree  whether the build tree's data directory is a candidate too
// Returned: (value)    in order: <the program's directory>/../KOVA_DATADIR_RELATIVE (the
//                      program found through /proc/self/exe; left out when it cannot be
//                      read), KOVA_DATADIR_INSTALLED (where the build was configured to
//                      install), and with buildTree KOVA_DATA_BUILD_DIR (the build tree's
//                      data directory)
// Notes:    The one lookup of overflights (its default data directory, the land outlines)
//           and leapsecFromList (the shipped leapsec.dat); the paths are the build's, from
//           its configuration.
// Calls:    std::filesystem::read_symlink.
#include <filesystem>

#include "data_dirs.h"

namespace kova_io {

std::vector<std::string> shippedDataDirs(bool buildTree) {
  namespace fs = std::filesystem;
  std::vector<std::string> dirs;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) dirs.push_back((exe.parent_path().parent_path() / KOVA_DATADIR_RELATIVE).string());
  dirs.push_back(KOVA_DATADIR_INSTALLED);
  if (buildTree) dirs.push_back(KOVA_DATA_BUILD_DIR);
  return dirs;
}

}  // namespace kova_io
