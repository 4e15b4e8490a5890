// atomic_file_internal.h: the steps that writeFileAtomically and writeFilesAtomically share.
#ifndef KOVA_FILEIO_ATOMIC_FILE_INTERNAL_H
#define KOVA_FILEIO_ATOMIC_FILE_INTERNAL_H

#include <sys/types.h>

#include <string>

// What a target is before it is written.
struct WriteTarget {
  std::string path;       // as given
  std::string directory;  // its directory ("." for a bare name)
  std::string name;       // its last component
  bool exists = false;    // a regular file (not a link) is there now
  bool isLink = false;    // a symbolic link is there now (it is replaced, not followed)
  dev_t device = 0;       // identity of that file, when it exists
  ino_t inode = 0;
  mode_t mode = 0;  // the permission bits the new file gets
};

// Checks that `path` may be replaced and fills *target; refuses an empty path, a path
// ending in '/', and an existing file that is not a regular file or a symbolic link.
bool checkWriteTarget(const std::string &path, WriteTarget *target, std::string *error);

// Creates a private temporary in the target's directory, writes `contents`, flushes it to
// the disk and closes it; *temporary names it. On failure nothing is left behind.
bool writePrivateTemporary(const WriteTarget &target, const std::string &contents,
                           std::string *temporary, std::string *error);

// Flushes a directory's entries (a rename within it) to the disk; best effort.
void syncDirectory(const std::string &directory);

#endif  // KOVA_FILEIO_ATOMIC_FILE_INTERNAL_H
