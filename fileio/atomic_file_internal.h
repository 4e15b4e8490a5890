// atomic_file_internal.h: the steps that writeFileAtomically and writeFilesAtomically share.
#ifndef KOVA_FILEIO_ATOMIC_FILE_INTERNAL_H
#define KOVA_FILEIO_ATOMIC_FILE_INTERNAL_H

#include <sys/types.h>

#include <string>

// How a target is written.
enum class WriteKind {
  kFile,           // a regular file (or none yet): a temporary renamed over it
  kStream,         // a FIFO or a character device: opened and written directly
  kStandardOutput  // "-", or the very file that is the process's standard output
};

// What a target is before it is written.
struct WriteTarget {
  std::string path;  // as given
  WriteKind kind = WriteKind::kFile;
  std::string file;       // kFile: the file replaced, `path` with its links followed
  std::string directory;  // kFile: the directory of `file` ("." for a bare name)
  std::string name;       // kFile: the last component of `file`
  bool exists = false;    // kFile: a regular file is there now
  dev_t device = 0;       // identity of that file, when it exists
  ino_t inode = 0;
  mode_t mode = 0;  // kFile: the permission bits the new file gets
};

// Checks that `path` may be written and fills *target; refuses an empty path, a path
// ending in '/', a link chain that does not end, and a directory, socket or block device.
bool checkWriteTarget(const std::string &path, WriteTarget *target, std::string *error);

// Creates a private temporary in the target's directory, writes `contents`, flushes it to
// the disk and closes it; *temporary names it. On failure nothing is left behind.
bool writePrivateTemporary(const WriteTarget &target, const std::string &contents,
                           std::string *temporary, std::string *error);

// Writes `contents` to a kStream or kStandardOutput target, directly.
bool writeStreamTarget(const WriteTarget &target, const std::string &contents, std::string *error);

// Writes every byte of `contents` to fd (a write cut short goes on, an interrupted one is
// repeated): 0, or the errno of the failed write (EIO when a write wrote nothing).
int writeAllBytes(int fd, const std::string &contents);

// Flushes a directory's entries (a rename within it) to the disk; best effort.
void syncDirectory(const std::string &directory);

#endif  // KOVA_FILEIO_ATOMIC_FILE_INTERNAL_H
