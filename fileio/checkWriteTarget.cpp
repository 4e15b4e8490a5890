// checkWriteTarget: whether a file may be replaced, and what the new file is to be.
//
// Given:    path     the file to be written
// Returned: *target  its directory and name, whether a regular file is there now (with
//                    its identity), and the permission bits for the new file: those of
//                    the regular file being replaced, else 0666 less the umask, as a new
//                    file created by open() gets
//           *error   on failure, what is wrong, naming the path
//           (value)  true when the path may be written
// Statuses: false for an empty path, a path ending in '/', a path that cannot be examined
//           (lstat fails other than for a missing file), and an existing directory,
//           device, FIFO or socket, which is never replaced.
// Notes:    A symbolic link is accepted: rename replaces the link itself, so the file it
//           points to is neither examined nor written. The umask is read from
//           /proc/self/status, so that the process's umask is never changed, even for a
//           moment; where that is not readable it is read by setting and restoring it.
//           Calls: lstat.
#include "atomic_file_internal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    unsigned value = 0;
    if (std::sscanf(line.c_str(), "Umask: %o", &value) == 1) {
      return static_cast<mode_t>(value) & 0777;
    }
  }
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

const char *kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool checkWriteTarget(const std::string &path, WriteTarget *target, std::string *error) {
  if (path.empty()) {
    *error = "no file name given";
    return false;
  }
  if (path.back() == '/') {
    *error = "'" + path + "' names a directory, not a file";
    return false;
  }
  const std::size_t slash = path.rfind('/');
  WriteTarget t;
  t.path = path;
  t.directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  t.name = slash == std::string::npos ? path : path.substr(slash + 1);

  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      *error = "cannot examine '" + path + "': " + std::strerror(errno);
      return false;
    }
    t.mode = 0666 & ~currentUmask();
  } else if (S_ISREG(st.st_mode)) {
    t.exists = true;
    t.device = st.st_dev;
    t.inode = st.st_ino;
    t.mode = st.st_mode & 0777;
  } else if (S_ISLNK(st.st_mode)) {
    t.isLink = true;
    t.mode = 0666 & ~currentUmask();
  } else {
    *error =
        "'" + path + "' is " + kindOf(st.st_mode) + ", not a regular file; it is left as it is";
    return false;
  }
  *target = t;
  return true;
}
