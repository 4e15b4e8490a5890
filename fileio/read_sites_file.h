// read_sites_file.h: readSitesFile, a sites file read whole for the many-point runs, with the
// words the front ends give its faults; header-only (kova::data_file).
//
// readSitesFile: the bytes of a sites file.
//
// Given:    path    the file (--sites FILE, or a file a caller names)
// Returned: (value) true with *bytes the whole file; false with *error (one line, without
//                   the file's name, which the caller puts before it) and *bytes untouched:
//                   "cannot be opened: REASON", "is a directory, not a sites file", "is not a
//                   regular file", "is larger than 64 MiB", "cannot be read: REASON"
// Notes:    At most mission::kMaxSitesFileBytes (64 MiB), far beyond any real site list, so
//           that a wrong file cannot fill memory; read by readDataFile, which never waits on
//           a FIFO or a device.
// Calls:    readDataFile, strerror.
#ifndef KOVA_FILEIO_READ_SITES_FILE_H
#define KOVA_FILEIO_READ_SITES_FILE_H

#include <cstring>
#include <string>

#include "mission.h"
#include "read_data_file.h"

namespace kova_io {

inline bool readSitesFile(const std::string &path, std::string *bytes, std::string *error) {
  int reason = 0;
  switch (readDataFile(path.c_str(), kova::mission::kMaxSitesFileBytes, bytes, &reason)) {
    case ReadFault::kNone:
      return true;
    case ReadFault::kCannotOpen:
      *error = std::string("cannot be opened: ") + std::strerror(reason);
      return false;
    case ReadFault::kDirectory:
      *error = "is a directory, not a sites file";
      return false;
    case ReadFault::kNotRegular:
      *error = "is not a regular file";
      return false;
    case ReadFault::kTooLarge:
      *error = "is larger than " +
               std::to_string(kova::mission::kMaxSitesFileBytes / (1024 * 1024)) + " MiB";
      return false;
    case ReadFault::kReadFailed:
      *error = std::string("cannot be read: ") + std::strerror(reason);
      return false;
  }
  return false;
}

}  // namespace kova_io

#endif  // KOVA_FILEIO_READ_SITES_FILE_H
