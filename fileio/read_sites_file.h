// read_sites_file.h: readSitesFile, a sites file read whole for the many-point runs, with the
// words the front ends give its faults; header-only (kova::data_file).
//
// readSitesFile: the bytes of a sites file.
//
// Given:    path      the file (--sites FILE, or a file a caller names)
//           maxBytes  the largest file taken (the callers give mission::kMaxSitesFileBytes)
// Returned: (value) true with *bytes the whole file; false with *error (one line, without
//                   the file's name, which the caller puts before it) and *bytes untouched:
//                   "cannot be opened: REASON", "is a directory, not a sites file", "is not a
//                   regular file", "is larger than N MiB" (N bytes when the limit is not a
//                   whole number of MiB), "cannot be read: REASON"
// Notes:    The limit is the caller's, so that this reader knows nothing of the mission; it
//           keeps a wrong file from filling memory. Read by readDataFile, which never waits
//           on a FIFO or a device.
// Calls:    readDataFile, strerror.
#ifndef KOVA_FILEIO_READ_SITES_FILE_H
#define KOVA_FILEIO_READ_SITES_FILE_H

#include <cstdint>
#include <cstring>
#include <string>

#include "read_data_file.h"

namespace kova_io {

inline bool readSitesFile(const std::string &path, std::uint64_t maxBytes, std::string *bytes,
                          std::string *error) {
  constexpr std::uint64_t kMiB = 1024u * 1024u;
  int reason = 0;
  switch (readDataFile(path.c_str(), maxBytes, bytes, &reason)) {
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
      *error = "is larger than " + (maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB"
                                                         : std::to_string(maxBytes) + " bytes");
      return false;
    case ReadFault::kReadFailed:
      *error = std::string("cannot be read: ") + std::strerror(reason);
      return false;
  }
  return false;
}

}  // namespace kova_io

#endif  // KOVA_FILEIO_READ_SITES_FILE_H
