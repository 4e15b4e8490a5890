// writeFilesAtomically: several files replaced together: all of them, or none.
//
// Given:    files    each target with its whole new contents (at least one; no file
//                    twice)
// Returned: *error   on failure, what failed and why, and what was left (may be null)
//           (value)  true when every target holds its new contents
// Statuses: false, with every file as it was and no temporary left, when a target is
//           refused (checkWriteTarget), a file is named twice (also through a link), a
//           temporary cannot be written (writePrivateTemporary), a stream cannot be
//           written (writeStreamTarget), or when a backup link of an existing file cannot
//           be made. false after a failed rename: the files renamed before it are put back
//           from their backup links (or removed, where they did not exist), so all keep
//           their old contents; should putting one back fail too, *error names every
//           target that holds new contents and the backup that holds its old ones.
// Notes:    Order of work: every temporary is written and flushed first, then the targets
//           that are streams (a FIFO, a character device, standard output) are written,
//           which cannot be taken back, then each file that exists gets a hard link beside
//           it, "<temporary>.old", then the temporaries are renamed over the files in the
//           given order, and last the backup links are removed. A target that is a
//           symbolic link stands for the file it names (checkWriteTarget): that file is
//           the one replaced, kept and put back; the link is never touched. POSIX renames
//           one file at a time: between two renames a reader can see the first file new
//           and the second still old, and a crash there leaves that state (with the
//           backup links and temporaries on the disk). What it guarantees is that no
//           failure the program sees leaves a mixture of files behind. From the backup
//           links to the last rename each directory of a file is held under an exclusive
//           flock, taken in sorted order, so that two such writers of one set do not
//           interleave their renames into a mixture of both (a lock that cannot be taken
//           is passed over).
//           Calls: checkWriteTarget, writePrivateTemporary, writeStreamTarget, flock, link,
//           rename, unlink, syncDirectory.
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "atomic_file_internal.h"

namespace {

struct Pending {
  WriteTarget target;
  std::string temporary;
  std::string backup;  // empty when nothing was there to keep
};

// Exclusive advisory locks on directories, held until the object goes.
class DirectoryLocks {
 public:
  explicit DirectoryLocks(const std::set<std::string> &directories) {
    for (const std::string &d : directories) {  // sorted: one order for every writer
      const int fd = open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) continue;
      // One directory named two ways ("a", "./a") is locked once: a second lock on another
      // descriptor of it would wait for this process itself.
      struct stat st {};
      bool again = fstat(fd, &st) != 0;
      for (const auto &held : held_) {
        again = again || (held.first == st.st_dev && held.second == st.st_ino);
      }
      if (again) {
        close(fd);
        continue;
      }
      while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      fds_.push_back(fd);
      held_.emplace_back(st.st_dev, st.st_ino);
    }
  }
  ~DirectoryLocks() {
    for (int fd : fds_) close(fd);  // closing releases the lock
  }
  DirectoryLocks(const DirectoryLocks &) = delete;
  DirectoryLocks &operator=(const DirectoryLocks &) = delete;

 private:
  std::vector<int> fds_;
  std::vector<std::pair<dev_t, ino_t>> held_;
};

void removeAll(const std::vector<Pending> &pending, std::size_t from) {
  for (std::size_t k = from; k < pending.size(); ++k) {
    if (!pending[k].temporary.empty()) unlink(pending[k].temporary.c_str());
    if (!pending[k].backup.empty()) unlink(pending[k].backup.c_str());
  }
}

}  // namespace

bool writeFilesAtomically(const std::vector<FileToWrite> &files, std::string *error) {
  std::string ignored;
  std::string &why = error != nullptr ? *error : ignored;
  if (files.empty()) {
    why = "no file to write";
    return false;
  }
  std::vector<Pending> pending(files.size());
  std::set<std::string> names;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!checkWriteTarget(files[k].target, &pending[k].target, &why)) return false;
    if (pending[k].target.kind != WriteKind::kFile) continue;
    const std::string normal =
        std::filesystem::path(pending[k].target.file).lexically_normal().string();
    bool twice = !names.insert(normal).second;
    for (std::size_t j = 0; j < k && !twice; ++j) {
      twice = pending[k].target.exists && pending[j].target.exists &&
              pending[k].target.device == pending[j].target.device &&
              pending[k].target.inode == pending[j].target.inode;
    }
    if (twice) {
      why = "'" + files[k].target + "' is named twice among the files to write";
      return false;
    }
  }

  for (std::size_t k = 0; k < files.size(); ++k) {
    if (pending[k].target.kind != WriteKind::kFile) continue;
    if (!writePrivateTemporary(pending[k].target, files[k].contents, &pending[k].temporary, &why)) {
      removeAll(pending, 0);
      return false;
    }
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (pending[k].target.kind == WriteKind::kFile) continue;
    if (!writeStreamTarget(pending[k].target, files[k].contents, &why)) {
      why += "; no file was changed";
      removeAll(pending, 0);
      return false;
    }
  }
  std::set<std::string> directories;
  for (const Pending &p : pending) {
    if (p.target.kind == WriteKind::kFile) directories.insert(p.target.directory);
  }
  const DirectoryLocks locks(directories);
  for (Pending &p : pending) {
    if (p.target.exists) {
      const std::string backup = p.temporary + ".old";
      if (link(p.target.file.c_str(), backup.c_str()) != 0) {
        why = "cannot keep '" + p.target.path + "' as '" + backup +
              "' while writing: " + std::strerror(errno) + "; no file was changed";
        removeAll(pending, 0);
        return false;
      }
      p.backup = backup;
    }
  }

  for (std::size_t k = 0; k < pending.size(); ++k) {
    if (pending[k].target.kind != WriteKind::kFile) continue;
    if (std::rename(pending[k].temporary.c_str(), pending[k].target.file.c_str()) == 0) {
      pending[k].temporary.clear();
      continue;
    }
    why = "cannot rename '" + pending[k].temporary + "' to '" + pending[k].target.file +
          "': " + std::strerror(errno);
    std::string notRestored;
    bool anyRenamed = false;
    for (std::size_t j = 0; j < k; ++j) {
      Pending &done = pending[j];
      if (done.target.kind != WriteKind::kFile) continue;
      anyRenamed = true;
      const bool back = done.backup.empty()
                            ? unlink(done.target.file.c_str()) == 0
                            : std::rename(done.backup.c_str(), done.target.file.c_str()) == 0;
      if (!back) {
        // Its backup, if any, is now the only copy of the old contents: it stays.
        notRestored += "; '" + done.target.path +
                       "' holds the new contents: " + std::strerror(errno) +
                       (done.backup.empty() ? std::string(" (it did not exist before)")
                                            : " (its old contents are in '" + done.backup + "')");
      }
      done.backup.clear();
    }
    why += !notRestored.empty() ? notRestored
           : !anyRenamed        ? std::string("; no file was changed")
                                : std::string("; the files renamed before it were put back");
    removeAll(pending, 0);
    return false;
  }

  for (const Pending &p : pending) {
    if (!p.backup.empty()) unlink(p.backup.c_str());
  }
  for (const std::string &d : directories) syncDirectory(d);
  return true;
}
