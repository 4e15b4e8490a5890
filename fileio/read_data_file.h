// read_data_file.h: readDataFile, the one bounded reader of a whole input file, over
// openDataFile (data_file.h); header-only, the INTERFACE target kova::data_file.
//
// readDataFile: the bytes of a regular file of bounded size.
//
// Given:    path      the file to read
//           maxBytes  the most the file may hold, bytes (far above any real file of its kind)
// Returned: (value)   kNone with *bytes the whole file; otherwise the fault, *bytes untouched:
//                     kCannotOpen (open failed; *error its errno), kDirectory (a directory),
//                     kNotRegular (a device, a FIFO, a socket), kTooLarge (more than maxBytes,
//                     now or by the time it was read), kReadFailed (a read error; *error its
//                     errno)
//           *error    the errno of kCannotOpen and kReadFailed, else 0
// Notes:    The file is opened without blocking and examined before anything is read
//           (openDataFile), so that a FIFO without a writer or a device cannot hold the caller
//           up, and the stream stops at maxBytes, so that a file growing while it is read
//           cannot fill memory. The callers word the faults for their users.
// Calls:    openDataFile, stat, fread.
#ifndef KOVA_FILEIO_READ_DATA_FILE_H
#define KOVA_FILEIO_READ_DATA_FILE_H

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "data_file.h"

namespace kova_io {

enum class ReadFault { kNone, kCannotOpen, kDirectory, kNotRegular, kTooLarge, kReadFailed };

inline ReadFault readDataFile(const char *path, std::uint64_t maxBytes, std::string *bytes,
                              int *error) {
  *error = 0;
  DataFileFault fault = DataFileFault::kNone;
  errno = 0;
  std::FILE *file = openDataFile(path, maxBytes, &fault);
  if (file == nullptr) {
    switch (fault) {
      case DataFileFault::kNotRegular: {
        struct stat st {};
        return path != nullptr && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode)
                   ? ReadFault::kDirectory
                   : ReadFault::kNotRegular;
      }
      case DataFileFault::kTooLarge:
        return ReadFault::kTooLarge;
      default:
        *error = errno;
        return ReadFault::kCannotOpen;
    }
  }
  std::string read;
  char buffer[65536];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
    read.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    if (readErrno == EFBIG) return ReadFault::kTooLarge;
    *error = readErrno;
    return ReadFault::kReadFailed;
  }
  *bytes = std::move(read);
  return ReadFault::kNone;
}

}  // namespace kova_io

#endif  // KOVA_FILEIO_READ_DATA_FILE_H
