// fuzz_support.h: helpers shared by the fuzz targets and their replay driver.
//
// Every target is an LLVMFuzzerTestOneInput that feeds one input to the routines it
// covers and checks the properties that must hold for any input. A broken property ends
// the process with abort(), which libFuzzer reports as a crash (and saves the input) and
// the replay driver of the normal test suite reports as a failed test.
#ifndef KOVA_FUZZ_SUPPORT_H
#define KOVA_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kova_fuzz {

// Prints the broken property and aborts.
[[noreturn]] void fail(const char *file, int line, const char *what);

// A private scratch directory for this process (under $TMPDIR, else /dev/shm, else /tmp),
// created on first use and removed with its files when the process ends normally.
const std::string &scratchDir();

// The input as command-line arguments: one per line (split at '\n'), each cut at its first
// NUL byte, at most maxArguments of them (the rest of the input is ignored).
std::vector<std::string> argumentLines(const uint8_t *data, std::size_t size,
                                       std::size_t maxArguments);

// Writes `size` bytes to `path`, replacing the file. Aborts if the write fails.
void writeFile(const std::string &path, const void *data, std::size_t size);

// Makes the scratch directory the working directory for the lifetime of the object (the
// routines under test read fixed file names there) and returns to the previous one after.
class InScratchDir {
 public:
  InScratchDir();
  ~InScratchDir();
  InScratchDir(const InScratchDir &) = delete;
  InScratchDir &operator=(const InScratchDir &) = delete;

 private:
  int previous_;
};

// The lowest free file descriptor: the same before and after a call unless the call left
// a file open.
int lowestFreeDescriptor();

// Standard output of the routines under test goes to a scratch file, so that the messages
// they print can be checked and do not flood the fuzzer's console. beginCapture() empties
// the file; endCapture() returns what was printed since.
void beginCapture();
std::string endCapture();

// Runs body(arg) in a child process, for routines that end the process on failure. The
// child's exit status is what the routine gave exit(), or 0 when body returned; its
// standard output is flushed first, and under libFuzzer the child's coverage is carried
// back to this process so that the failure paths guide the fuzzer as well. A sanitizer
// report in the child ends it with kChildSanitizerStatus; a child still running after
// `timeoutSeconds` is killed by SIGALRM.
constexpr int kChildSanitizerStatus = 86;
struct ChildOutcome {
  bool exited;  // ended through exit() or by returning; `status` then holds the status
  int status;
  int signal;  // otherwise the signal that ended it
};
ChildOutcome runInChild(void (*body)(void *), void *arg, unsigned timeoutSeconds);

}  // namespace kova_fuzz

#define FUZZ_CHECK(cond)                                       \
  do {                                                         \
    if (!(cond)) ::kova_fuzz::fail(__FILE__, __LINE__, #cond); \
  } while (0)

#endif  // KOVA_FUZZ_SUPPORT_H
