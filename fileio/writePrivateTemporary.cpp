// writePrivateTemporary: a file's new contents in a temporary beside it, on the disk.
//
// Given:    target      the checked target (checkWriteTarget): its directory, its name and
//                       the permission bits the new file gets
//           contents    the bytes to write
// Returned: *temporary  the temporary's path, "<directory>/.<name>.XXXXXX" with a unique
//                       suffix; it holds `contents`, is flushed to the disk and closed
//           *error      on failure, which step failed and why, naming the path
//           (value)     true on success
// Statuses: false when the temporary cannot be created (the directory is missing or not
//           writable), a write fails (a full disk, a file size limit), or fsync or close
//           reports an error; the temporary is then removed.
// Notes:    mkstemp creates the file exclusively (O_EXCL) with a name no one can predict,
//           so nothing planted in the directory beforehand (a symbolic link, a FIFO) is
//           ever opened or written through. The permission bits are set with fchmod on the
//           open file before any byte is written.
//           Calls: mkstemp, fchmod, writeAllBytes, fsync, close, unlink.
#include "atomic_file_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

bool writePrivateTemporary(const WriteTarget &target, const std::string &contents,
                           std::string *temporary, std::string *error) {
  const std::string pattern = (target.directory == "." ? std::string() : target.directory + "/") +
                              "." + target.name + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = "cannot create a temporary file in '" + target.directory + "' for '" + target.path +
             "': " + std::strerror(errno);
    return false;
  }
  const std::string path = name.data();
  const auto fail = [&](const std::string &what, int code) {
    *error = what + " '" + path + "' for '" + target.path + "': " + std::strerror(code);
    unlink(path.c_str());
    return false;
  };

  if (fchmod(fd, target.mode) != 0) {
    const int code = errno;
    close(fd);
    return fail("cannot set the permissions of", code);
  }
  if (const int code = writeAllBytes(fd, contents); code != 0) {
    close(fd);
    return fail("cannot write", code);
  }
  if (fsync(fd) != 0) {
    const int code = errno;
    close(fd);
    return fail("cannot flush", code);
  }
  if (close(fd) != 0) {
    return fail("cannot close", errno);
  }
  *temporary = path;
  return true;
}
