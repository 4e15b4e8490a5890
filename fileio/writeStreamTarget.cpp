// writeStreamTarget: contents written directly to a FIFO, a character device or standard
// output.
//
// Given:    target    a target checkWriteTarget found to be a stream (kStream) or standard
//                     output (kStandardOutput)
//           contents  the bytes to write
// Returned: *error    on failure, what failed and why, naming the path
//           (value)   true when every byte was written (and, for standard output, flushed)
// Statuses: false when the stream cannot be opened (a FIFO that no process is reading is
//           refused, not waited on), when what is opened is no longer a FIFO or a
//           character device, or when a write, the flush or the close fails (a full disk
//           behind standard output, /dev/full, a reader that went away with SIGPIPE
//           ignored).
// Notes:    1. Standard output is written through stdio's stdout, after what the program put
//              there before; anything else first has stdout flushed, so that a stream that
//              is the same terminal or pipe gets the program's earlier output first.
//           2. A stream cannot be taken back: what was written to it stays written.
//           3. The open uses O_NONBLOCK (a FIFO without a reader fails with ENXIO, a device
//              cannot hold the open up) and O_NOCTTY; O_NONBLOCK is cleared before writing,
//              so that a slow reader is waited for as by any writer.
// Calls:    fwrite, fflush, open, fstat, fcntl, writeAllBytes, close.
#include "atomic_file_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool writeStreamTarget(const WriteTarget &target, const std::string &contents, std::string *error) {
  if (target.kind == WriteKind::kStandardOutput) {
    errno = 0;
    const bool written =
        std::fwrite(contents.data(), 1, contents.size(), stdout) == contents.size();
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {
      const int code = errno != 0 ? errno : EIO;
      *error = (target.path == "-" ? std::string("cannot write to standard output")
                                   : "cannot write '" + target.path + "' (standard output)") +
               ": " + std::strerror(code);
      return false;
    }
    return true;
  }

  std::fflush(stdout);
  int fd;
  do {
    fd = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *error = errno == ENXIO ? "'" + target.path + "' is a FIFO that no process is reading"
                            : "cannot open '" + target.path + "': " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    *error = "'" + target.path + "' changed while it was opened; it is left as it is";
    return false;
  }
  if (const int code = writeAllBytes(fd, contents); code != 0) {
    close(fd);
    *error = "cannot write to '" + target.path + "': " + std::strerror(code);
    return false;
  }
  if (close(fd) != 0 && errno != EINTR) {
    *error = "cannot write to '" + target.path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}
