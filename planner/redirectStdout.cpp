// redirectStdout: point the process's standard output (descriptor 1) somewhere else for a
// while, and restoreStdout: point it back.
//
// Given:    targetFd  an open descriptor (2 for standard error, or one on /dev/null)
// Returned: a duplicate of the previous descriptor 1, to hand to restoreStdout; -1 when
//           the duplicate or the redirection failed (descriptor 1 is then unchanged)
// Notes:    The search modules print on standard output and may end the process from
//           inside; redirecting the descriptor rather than the C stream sends everything
//           they print, up to an exit, where the caller wants it. stdout is flushed first,
//           so that nothing written before lands in the new place, and again before the
//           restore, so that nothing written meanwhile lands in the old one.
#include "planner.h"

#include <unistd.h>

int redirectStdout(int targetFd) {
  std::fflush(stdout);
  const int saved = dup(1);
  if (saved < 0) {
    return -1;
  }
  if (dup2(targetFd, 1) < 0) {
    close(saved);
    return -1;
  }
  return saved;
}
