// checkWriteTarget: whether a file may be written, how, and what the new file is to be.
//
// Given:    path     the file to be written
// Returned: *target  how it is written and, for a file replaced through a temporary, the
//                    file itself (the path with its symbolic links followed), its directory
//                    and name, whether a regular file is there now (with its identity), and
//                    the permission bits for the new file: those of the regular file being
//                    replaced, else 0666 less the umask, as a new file created by open()
//                    gets
//           *error   on failure, what is wrong, naming the path
//           (value)  true when the path may be written
// Statuses: false for an empty path, a path ending in '/', a path that cannot be examined
//           (stat fails other than for a missing file, a chain of more than 40 links), and
//           a directory, socket or block device, which is never written.
// Notes:    1. "-" is standard output, and so is any path that names the very file the
//              process's standard output is (/dev/stdout, /proc/self/fd/1, a link to them):
//              written through it, so that it follows what the program wrote there before,
//              whatever the output is (a terminal, a pipe, a file it was redirected to).
//           2. A FIFO or a character device (/dev/null, a terminal) is a stream: written
//              directly, without a temporary.
//           3. A symbolic link is followed, through any chain of links, to the file it
//              names; that file is the one replaced (its directory gets the temporary) and
//              the links stay as they are. A link that names nothing (yet) is followed to
//              where it points, and the new file is created there. A link's relative
//              target is taken from the link's own directory.
//           4. The umask is read from /proc/self/status, so that the process's umask is
//              never changed, even for a moment; where that is not readable it is read by
//              setting and restoring it.
// Calls:    stat, fstat, lstat, readlink.
#include "atomic_file_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Links followed before the chain counts as a loop (Linux's own limit).
constexpr int kMaxLinks = 40;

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
  return "neither a regular file, a FIFO nor a character device";
}

// The directory of a path ("." for a bare name, "/" for a name in the root).
std::string directoryOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// `path` with its last component's links followed: the first name in the chain that is no
// link (an existing file, or a name where nothing is yet).
bool followLinks(const std::string &path, std::string *file, std::string *error) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) break;
      *error = "cannot examine '" + current + "': " + std::strerror(errno);
      return false;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (links == kMaxLinks) {
      *error = "cannot follow '" + path + "': " + std::strerror(ELOOP);
      return false;
    }
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t n = readlink(current.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) {
      *error =
          "cannot read the link '" + current + "': " + std::strerror(n < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    const std::string target(text.data(), static_cast<std::size_t>(n));
    current = target[0] == '/' ? target : directoryOf(current) + "/" + target;
  }
  *file = current;
  return true;
}

bool sameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool checkWriteTarget(const std::string &path, WriteTarget *target, std::string *error) {
  if (path.empty()) {
    *error = "no file name given";
    return false;
  }
  WriteTarget t;
  t.path = path;
  if (path == "-") {
    t.kind = WriteKind::kStandardOutput;
    *target = t;
    return true;
  }
  if (path.back() == '/') {
    *error = "'" + path + "' names a directory, not a file";
    return false;
  }

  struct stat st {};
  const bool found = stat(path.c_str(), &st) == 0;
  if (!found && errno != ENOENT) {
    *error = "cannot examine '" + path + "': " + std::strerror(errno);
    return false;
  }
  struct stat out {};
  if (found && !S_ISDIR(st.st_mode) && !S_ISBLK(st.st_mode) && fstat(1, &out) == 0 &&
      sameFile(st, out)) {
    t.kind = WriteKind::kStandardOutput;
    *target = t;
    return true;
  }
  if (found && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    t.kind = WriteKind::kStream;
    *target = t;
    return true;
  }
  if (found && !S_ISREG(st.st_mode)) {
    *error = "'" + path + "' is " + kindOf(st.st_mode) +
             ", not a file that can be written (a regular file, a FIFO or a character "
             "device); it is left as it is";
    return false;
  }

  if (!followLinks(path, &t.file, error)) return false;
  if (t.file.back() == '/') {
    *error = "'" + path + "' is a link to '" + t.file + "', a directory, not a file";
    return false;
  }
  t.directory = directoryOf(t.file);
  t.name = t.file.substr(t.file.rfind('/') == std::string::npos ? 0 : t.file.rfind('/') + 1);
  if (found) {
    // The chain ends at a regular file (not so for a link the system makes up, such as
    // /proc/self/fd/N of a file since deleted). Its identity is taken there: the file at
    // the path may have been replaced by another writer since it was examined above.
    struct stat end {};
    if (lstat(t.file.c_str(), &end) != 0 || !S_ISREG(end.st_mode)) {
      *error = "cannot follow '" + path + "' to the file it names ('" + t.file +
               "' is not that file); it is left as it is";
      return false;
    }
    t.exists = true;
    t.device = end.st_dev;
    t.inode = end.st_ino;
    t.mode = end.st_mode & 0777;
  } else {
    t.mode = 0666 & ~currentUmask();
  }
  *target = t;
  return true;
}
