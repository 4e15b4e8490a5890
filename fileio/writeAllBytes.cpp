// writeAllBytes: the whole of a text written to a descriptor.
//
// Given:    fd        an open descriptor, blocking
//           contents  the bytes to write
// Returned: (value)   0 when every byte is written; otherwise the errno of the write that
//                     failed, or EIO for a write that wrote nothing
// Notes:    A write interrupted by a signal is repeated; a short write goes on from where
//           it stopped. The descriptor is left open either way (the caller closes it).
// Calls:    write.
#include <unistd.h>

#include <cerrno>

#include "atomic_file_internal.h"

int writeAllBytes(int fd, const std::string &contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}
