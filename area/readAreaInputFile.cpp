// readAreaInputFile: the bytes of an area (GeoJSON) or observations (CSV) file, read whole
// and bounded.
//
// Given:    path     the file's name as given (relative to the working directory)
// Returned: *bytes   the file's contents (written on success only)
//           *error   on failure: kFileUnreadable or kFileTooLarge, and what is wrong, without
//                    the file's name (the caller adds it)
//           (function) true when the file was read
// Notes:    1. Only a regular file is read. The name is opened with O_NONBLOCK and O_NOCTTY,
//              so that a FIFO or a device cannot make the open or a read wait, and the opened
//              file is checked with fstat, so that what is checked is what is read.
//           2. A file larger than kMaxAreaFileBytes (64 MiB, the sites file's limit) is
//              refused before it is read, and so is one that grows beyond it while it is
//              read. Reads interrupted by a signal are retried.
// Calls:    open, fstat, read, close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kova_area.h"

namespace kova {

namespace {

bool fail(AreaError *error, AreaErrorCode code, const std::string &text, int fd) {
  if (fd >= 0) close(fd);
  error->code = code;
  error->text = text;
  return false;
}

}  // namespace

bool readAreaInputFile(const std::string &path, std::string *bytes, AreaError *error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return fail(error, AreaErrorCode::kFileUnreadable,
                std::string("cannot be opened: ") + std::strerror(errno), -1);
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return fail(error, AreaErrorCode::kFileUnreadable,
                std::string("cannot be examined: ") + std::strerror(errno), fd);
  }
  if (!S_ISREG(info.st_mode)) {
    return fail(error, AreaErrorCode::kFileUnreadable,
                S_ISDIR(info.st_mode) ? "is a directory, not a file" : "is not a regular file", fd);
  }
  const std::string limit =
      "is larger than " + std::to_string(kMaxAreaFileBytes / (1024 * 1024)) + " MiB";
  if (static_cast<std::uint64_t>(info.st_size) > kMaxAreaFileBytes) {
    return fail(error, AreaErrorCode::kFileTooLarge, limit, fd);
  }
  std::string read;
  read.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return fail(error, AreaErrorCode::kFileUnreadable,
                  std::string("cannot be read: ") + std::strerror(errno), fd);
    }
    if (n == 0) break;
    if (read.size() + static_cast<std::size_t>(n) > kMaxAreaFileBytes) {
      return fail(error, AreaErrorCode::kFileTooLarge, limit, fd);
    }
    read.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  *bytes = std::move(read);
  return true;
}

}  // namespace kova
