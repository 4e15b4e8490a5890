// Scratch working directory for tests of routines that open "./" + a file name.
//
// The constructor creates a fresh directory in the test process's scratch area and
// makes it the working directory; the destructor restores the previous working directory
// and removes the scratch directory with the files written into it.
#ifndef KOVA_TESTS_SWATH_SCRATCH_DIR_H
#define KOVA_TESTS_SWATH_SCRATCH_DIR_H

#include <string>
#include <vector>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  // Writes `content` byte for byte as `name` in the scratch directory.
  void write(const std::string &name, const std::string &content);
  // Copies the file at `sourcePath` into the scratch directory as `name`.
  void copy(const std::string &sourcePath, const std::string &name);

 private:
  std::string previous_;
  std::string dir_;
  std::vector<std::string> files_;
};

// Text of a file, read whole; empty when it cannot be read.
std::string readWholeFile(const std::string &path);

// Number of open file descriptors of this process (entries of /proc/self/fd).
int openDescriptorCount();

// `text` with every "Line #: <digits>" turned into "Line #: #" (kovatest::maskLineNumbers):
// the source line of a warning is the one thing in the reader's output that may move.
std::string maskLineNumbers(const std::string &text);

#endif
