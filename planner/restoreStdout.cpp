// restoreStdout: undo redirectStdout.
//
// Given:    savedFd  what redirectStdout returned; -1 leaves descriptor 1 as it is
// Returned: nothing; stdout is flushed into the redirected place, then descriptor 1 is the
//           saved one again and the duplicate is closed.
#include "planner.h"

#include <unistd.h>

void restoreStdout(int savedFd) {
  std::fflush(stdout);
  if (savedFd < 0) {
    return;
  }
  dup2(savedFd, 1);
  close(savedFd);
}
