// data_file.h: openDataFile, the one way the libraries open a data file for reading.
//
// openDataFile: a stream over a data file that is a regular file of bounded size.
//
// Given:    path      the file to read
//           maxBytes  the most the file may hold, bytes (far above any real table of its
//                     kind, so that only a file that is not such a table meets it)
// Returned: (value)   a read-only stream, or nullptr with *fault saying why
//           *fault    kNone; kCannotOpen (open failed: missing, no permission, a path the
//                     system cannot open), kNotRegular (a directory, a device such as
//                     /dev/zero, a FIFO, a socket), kTooLarge (more than maxBytes now)
//           *identity when given, the fstat of the file opened (what the path named at
//                     the moment it was opened)
// Notes:    The file is opened with O_NONBLOCK, so that a FIFO without a writer (or a
//           device that would wait) cannot hold the caller up, and examined before anything
//           is read; only a regular file is kept, and O_NONBLOCK is then cleared. The stream
//           itself stops at maxBytes: a file that grows past the bound while it is read
//           gives a read error (ferror, errno EFBIG) at that point, never more bytes. So a
//           reader meets the end of the file or an error after at most maxBytes, whatever
//           the path names. The stream is closed with fclose, which closes the descriptor.
//           Header-only, so that each library (the time library, the swath library, the
//           search library) carries its own copy and none of them depends on another for it.
// Calls:    open, fstat, fcntl, malloc, fopencookie, read, close.
#ifndef KOVA_FILEIO_DATA_FILE_H
#define KOVA_FILEIO_DATA_FILE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kova_io {

enum class DataFileFault { kNone, kCannotOpen, kNotRegular, kTooLarge };

namespace data_file_detail {

// The descriptor and what may still be read from it.
struct BoundedReader {
  int fd;
  std::uint64_t left;
};

inline ssize_t boundedRead(void *cookie, char *buffer, std::size_t size) {
  BoundedReader *reader = static_cast<BoundedReader *>(cookie);
  if (size == 0) return 0;
  if (reader->left == 0) {
    // The bound is reached: the file ends here, or it is larger than allowed.
    char probe;
    ssize_t got;
    do {
      got = ::read(reader->fd, &probe, 1);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
      errno = EFBIG;
      return -1;
    }
    return got;
  }
  const std::size_t want = static_cast<std::uint64_t>(size) < reader->left
                               ? size
                               : static_cast<std::size_t>(reader->left);
  ssize_t got;
  do {
    got = ::read(reader->fd, buffer, want);
  } while (got < 0 && errno == EINTR);
  if (got > 0) reader->left -= static_cast<std::uint64_t>(got);
  return got;
}

inline int boundedClose(void *cookie) {
  BoundedReader *reader = static_cast<BoundedReader *>(cookie);
  const int status = ::close(reader->fd);
  std::free(reader);
  return status;
}

}  // namespace data_file_detail

inline std::FILE *openDataFile(const char *path, std::uint64_t maxBytes, DataFileFault *fault,
                               struct stat *identity = nullptr) {
  *fault = DataFileFault::kCannotOpen;
  if (path == nullptr) return nullptr;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    *fault = DataFileFault::kNotRegular;
    return nullptr;
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    *fault = DataFileFault::kTooLarge;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return nullptr;
  }
  // malloc rather than new: the time library is called from C programs that link no C++
  // runtime.
  data_file_detail::BoundedReader *reader = static_cast<data_file_detail::BoundedReader *>(
      std::malloc(sizeof(data_file_detail::BoundedReader)));
  if (reader == nullptr) {
    ::close(fd);
    return nullptr;
  }
  reader->fd = fd;
  reader->left = maxBytes;
  cookie_io_functions_t functions = {};
  functions.read = &data_file_detail::boundedRead;
  functions.close = &data_file_detail::boundedClose;
  std::FILE *stream = ::fopencookie(reader, "r", functions);
  if (stream == nullptr) {
    ::close(fd);
    std::free(reader);
    return nullptr;
  }
  if (identity != nullptr) *identity = st;
  *fault = DataFileFault::kNone;
  return stream;
}

}  // namespace kova_io

#endif  // KOVA_FILEIO_DATA_FILE_H
