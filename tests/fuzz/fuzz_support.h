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

namespace kova_fuzz {

// Prints the broken property and aborts.
[[noreturn]] void fail(const char *file, int line, const char *what);

// A private scratch directory for this process (under $TMPDIR, else /dev/shm, else /tmp),
// created on first use and removed with its files when the process ends normally.
const std::string &scratchDir();

// Writes `size` bytes to `path`, replacing the file. Aborts if the write fails.
void writeFile(const std::string &path, const void *data, std::size_t size);

// Standard output of the routines under test goes to a scratch file, so that the messages
// they print can be checked and do not flood the fuzzer's console. beginCapture() empties
// the file; endCapture() returns what was printed since.
void beginCapture();
std::string endCapture();

}  // namespace kova_fuzz

#define FUZZ_CHECK(cond)                                      \
  do {                                                        \
    if (!(cond)) ::kova_fuzz::fail(__FILE__, __LINE__, #cond); \
  } while (0)

#endif  // KOVA_FUZZ_SUPPORT_H
