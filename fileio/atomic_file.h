// atomic_file.h: writing files so that a reader sees the old contents or the new ones,
// never a part, and a failed write leaves the old file as it was.
//
// Each file is written to a private temporary created exclusively (mkstemp) in the
// file's own directory, flushed to the disk (fsync), closed and checked, then renamed
// over the file. On any failure the temporaries are removed and the files keep their
// contents. The routines print nothing: they return false and say why through *error.
//
// Targets:
// - A target that does not exist is created with the mode a new file gets (0666 less the
//   process's umask); a regular file that exists keeps its permission bits.
// - A symbolic link as the target is followed, through any chain of links, to the file it
//   names: that file is replaced (the temporary is made in its directory) and the links
//   stay links. A link that names nothing yet gets the file created where it points.
// - A FIFO or a character device (/dev/null, a terminal, /dev/stdout on a pipe) is a
//   stream: written directly, without a temporary (nothing can be renamed over it). A FIFO
//   that no process is reading is refused rather than waited on.
// - "-" is standard output, and so is a path that names the file standard output is
//   (/dev/stdout when the output is redirected to a file): written through stdio's stdout.
// - A directory, a socket or a block device is refused and left as it is.
#ifndef KOVA_FILEIO_ATOMIC_FILE_H
#define KOVA_FILEIO_ATOMIC_FILE_H

#include <string>
#include <vector>

// One file of a set written together: its path and its whole contents.
struct FileToWrite {
  std::string target;
  std::string contents;
};

// Replaces (or creates) `target` with `contents`, or writes them to the stream it is; see
// above.
bool writeFileAtomically(const std::string &target, const std::string &contents,
                         std::string *error);

// Replaces (or creates) every file of `files` so that all of them change or none does; a
// failed rename puts back the files renamed before it. Streams among the targets are
// written before any file is renamed, and cannot be taken back. Writers of one set at the same time
// are serialised by a lock on the target directories, so that the set comes from one of
// them.
bool writeFilesAtomically(const std::vector<FileToWrite> &files, std::string *error);

#endif  // KOVA_FILEIO_ATOMIC_FILE_H
