// writeFileAtomically: a file replaced by new contents all at once, or left as it was.
//
// Given:    target    the file to write (created when missing); "-" for standard output
//           contents  its whole new contents
// Returned: *error    on failure, one line saying what failed and why, naming the path
//                     (may be null when the caller needs no reason)
//           (value)   true when `target` now holds `contents`
// Statuses: false when the target is refused (checkWriteTarget: empty name, a directory,
//           a socket, a block device), when the temporary cannot be created or written
//           in full (writePrivateTemporary), or when the rename fails. In every such case
//           the target is untouched and no temporary is left. For a stream, false when it
//           cannot be opened or written (writeStreamTarget).
// Notes:    The contents go to a private temporary in the target's directory, flushed to
//           the disk, which is then renamed over the target: a reader at any moment sees
//           the complete old file or the complete new one, and concurrent writers of one
//           target never share a temporary (the last rename wins). A symbolic link as the
//           target is followed: the file it names is replaced, beside which the temporary
//           is made, and the link stays. A FIFO, a character device and standard output
//           are written directly (see atomic_file.h).
//           Calls: checkWriteTarget, writeStreamTarget, writePrivateTemporary, rename,
//           unlink, syncDirectory.
#include "atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "atomic_file_internal.h"

bool writeFileAtomically(const std::string &target, const std::string &contents,
                         std::string *error) {
  std::string ignored;
  std::string &why = error != nullptr ? *error : ignored;
  WriteTarget checked;
  if (!checkWriteTarget(target, &checked, &why)) return false;
  if (checked.kind != WriteKind::kFile) return writeStreamTarget(checked, contents, &why);
  std::string temporary;
  if (!writePrivateTemporary(checked, contents, &temporary, &why)) return false;
  if (std::rename(temporary.c_str(), checked.file.c_str()) != 0) {
    why = "cannot rename '" + temporary + "' to '" + checked.file + "': " + std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  syncDirectory(checked.directory);
  return true;
}
