// kova_test_support.h: what every test suite needs to run the programs: a process runner with
// a chosen working directory and environment, scratch directories of the test process, file
// reading and writing, and the masking of source line numbers in the programs' messages.
#ifndef KOVA_TESTS_SUPPORT_KOVA_TEST_SUPPORT_H
#define KOVA_TESTS_SUPPORT_KOVA_TEST_SUPPORT_H

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kovatest {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitStatus;  // -1 when the program did not exit normally (signal, or exec failed: 127)
  std::string out;
  std::string err;
};

// Environment changes for one run: a value sets the variable, nullopt unsets it. NDCFILES
// and SOURCE_DATE_EPOCH are always unset unless given here, so that the caller's own
// environment never leaks into a run.
using Env = std::map<std::string, std::optional<std::string>>;

// Runs exe with args in cwd and waits for it; standard output and error are captured
// (through files in the scratch area) and standard input is /dev/null.
ProgramRun run(const fs::path &cwd, const std::string &exe, const std::vector<std::string> &args,
               const Env &env = {});

// fn run in a forked child with its standard output captured (through a pipe): the child's
// exit status (0 when fn returns) and what it wrote. For routines that end the process.
struct ChildRun {
  int exitStatus;  // -1 when the child did not exit normally
  std::string out;
};
ChildRun runInChild(const std::function<void()> &fn);

// What fn writes on standard output (descriptor 1), run in this process.
std::string captureStdout(const std::function<void()> &fn);

// The test process's own scratch area (removed when the process ends; tests run in parallel
// processes), and a fresh, empty directory of that name within it.
const fs::path &scratchRoot();
fs::path scratch(const std::string &name);

// A fresh directory under the system's temporary directory (prefix-XXXXXX), removed with its
// contents when the object goes (its owner's permissions put back first, for tests that take
// them away). For tests that need a directory of their own outside the scratch area.
class TempDir {
 public:
  explicit TempDir(const std::string &prefix = "kova-test");
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  fs::path operator/(const std::string &name) const { return path_ / name; }
  const fs::path &path() const { return path_; }
  // Every entry of the directory, by name, sorted.
  std::vector<std::string> entries() const;

 private:
  fs::path path_;
};

std::string readFile(const fs::path &path);
void writeFile(const fs::path &path, const std::string &text);

// The text with every source line number of a message masked: "line 123," (the searches'
// and the readers' messages) becomes "line #,", "Line #: 123" (the parameter file's
// warnings) "Line #: #". The row number of long.dat's "data line 3 of file" stays.
std::string maskLineNumbers(const std::string &text);

// The text with every occurrence of `from` replaced by `to` (paths of scratch directories in
// messages, for example).
std::string replaceAll(std::string text, const std::string &from, const std::string &to);

// Splits on single spaces: "2011 11 15" to {"2011", "11", "15"}.
std::vector<std::string> words(const std::string &text);

// Waits (at most `limit`, looking every 5 ms) until the condition holds; whether it did. For
// what another thread does at its own pace (a server's loop, a pool's workers).
template <typename Condition>
bool eventually(Condition condition,
                std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  bool held = condition();
  while (!held && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    held = condition();
  }
  return held;
}

}  // namespace kovatest

#endif  // KOVA_TESTS_SUPPORT_KOVA_TEST_SUPPORT_H
