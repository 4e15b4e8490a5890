// data_dirs.h: where the programs find the shipped data (the one data-path lookup of the
// command line and the tools).
#ifndef KOVA_FILEIO_DATA_DIRS_H
#define KOVA_FILEIO_DATA_DIRS_H

#include <string>
#include <vector>

namespace kova_io {

// The directories of the shipped data, in the order a program looks in them: the
// installation beside the running program (its bin/../share/kova, so that an installation
// moved elsewhere finds its own), the configured installation directory, and with buildTree
// the build tree's data directory (for a program run where it was built).
std::vector<std::string> shippedDataDirs(bool buildTree);

// The first of shippedDataDirs(buildTree) that holds every one of the files as a readable
// regular file, or empty when none does.
std::string findShippedData(const std::vector<std::string> &files, bool buildTree);

}  // namespace kova_io

#endif  // KOVA_FILEIO_DATA_DIRS_H
