// syncDirectory: a directory's entries flushed to the disk, so that a rename in it lasts.
//
// Given:    directory  the directory's path
// Returned: nothing; where the directory cannot be opened or synced (some file systems
//           refuse fsync on a directory) the rename stands but may be lost in a crash.
// Notes:    Calls: open (O_RDONLY | O_DIRECTORY), fsync, close.
#include "atomic_file_internal.h"

#include <fcntl.h>
#include <unistd.h>

void syncDirectory(const std::string &directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}
