// atomic_file.h: writing files so that a reader sees the old contents or the new ones,
// never a part, and a failed write leaves the old file as it was.
//
// Each file is written to a private temporary created exclusively (mkstemp) in the
// target's own directory, flushed to the disk (fsync), closed and checked, then renamed
// over the target. On any failure the temporaries are removed and the targets keep their
// contents. The routines print nothing: they return false and say why through *error.
//
// Targets:
// - A target that does not exist is created with the mode a new file gets (0666 less the
//   process's umask); a regular file that exists keeps its permission bits.
// - A target that exists and is not a regular file (a directory, a device, a FIFO, a
//   socket) is refused.
// - A symbolic link as the target is replaced by the new file, as rename does: the link
//   itself goes, the file it pointed to is never written or changed. A link planted where
//   a file is written therefore cannot redirect the write.
#ifndef KOVA_FILEIO_ATOMIC_FILE_H
#define KOVA_FILEIO_ATOMIC_FILE_H

#include <string>
#include <vector>

// One file of a set written together: its path and its whole contents.
struct FileToWrite {
  std::string target;
  std::string contents;
};

// Replaces (or creates) `target` with `contents`; see above.
bool writeFileAtomically(const std::string &target, const std::string &contents,
                         std::string *error);

// Replaces (or creates) every file of `files` so that all of them change or none does; a
// failed rename puts back the files renamed before it. Writers of one set at the same time
// are serialised by a lock on the target directories, so that the set comes from one of
// them.
bool writeFilesAtomically(const std::vector<FileToWrite> &files, std::string *error);

#endif  // KOVA_FILEIO_ATOMIC_FILE_H
