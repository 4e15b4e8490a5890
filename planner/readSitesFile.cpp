// readSitesFile: the bytes of a sites file, read whole and bounded.
//
// Given:    path     the file's name as given (relative to the working directory)
// Returned: *bytes   the file's contents (written on success only)
//           *error   on failure, what is wrong, without the file's name
//           (function) true when the file was read
// Notes:    Only a regular file is read: the name is opened with O_NONBLOCK (so that a FIFO
//           or a device cannot make the open or the read wait) and O_NOCTTY, and the opened
//           file is checked with fstat, so that what is checked is what is read. A file
//           larger than kova::mission::kMaxSitesFileBytes is refused before it is read, and so is one that
//           grows beyond it while it is read. Reads interrupted by a signal are retried.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sites.h"

bool readSitesFile(const std::string &path, std::string *bytes, std::string *error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = S_ISDIR(info.st_mode) ? "is a directory, not a sites file" : "is not a regular file";
    close(fd);
    return false;
  }
  const std::string limit =
      std::to_string(kova::mission::kMaxSitesFileBytes / (1024 * 1024)) + " MiB";
  if (static_cast<std::uint64_t>(info.st_size) > kova::mission::kMaxSitesFileBytes) {
    *error = "is larger than " + limit;
    close(fd);
    return false;
  }
  std::string read;
  read.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot be read: ") + std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    if (read.size() + static_cast<std::size_t>(n) > kova::mission::kMaxSitesFileBytes) {
      *error = "is larger than " + limit;
      close(fd);
      return false;
    }
    read.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  *bytes = std::move(read);
  return true;
}
