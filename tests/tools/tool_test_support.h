// tool_test_support.h: running the tools in scratch directories, for their tests.
#ifndef KOVA_TESTS_TOOLS_TOOL_TEST_SUPPORT_H
#define KOVA_TESTS_TOOLS_TOOL_TEST_SUPPORT_H

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kova_test_support.h"

namespace tooltest {

namespace fs = std::filesystem;

using kovatest::readFile;
using kovatest::writeFile;

// A scratch directory removed with its contents at the end of the test.
class Scratch : public kovatest::TempDir {
 public:
  Scratch() : kovatest::TempDir("kova-tools") {}
};

inline std::string quoted(const std::string &word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

struct ToolResult {
  int exitStatus;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs `command` (a shell command line) with both output streams captured in `dir`, at
// most `seconds` long (timeout(1): a run cut short has exit status 124).
inline ToolResult runShell(const Scratch &dir, const std::string &command, int seconds = 60) {
  const fs::path out = dir / ".run-stdout";
  const fs::path err = dir / ".run-stderr";
  const std::string line = "timeout " + std::to_string(seconds) + " sh -c " + quoted(command) +
                           " >" + quoted(out.string()) + " 2>" + quoted(err.string());
  const int raw = std::system(line.c_str());
  ToolResult run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
  fs::remove(out);
  fs::remove(err);
  return run;
}

// The program with its arguments, each quoted, as a shell command.
inline std::string commandLine(const std::string &program, const std::vector<std::string> &args) {
  std::string line = quoted(program);
  for (const std::string &a : args) line += " " + quoted(a);
  return line;
}

}  // namespace tooltest

#endif  // KOVA_TESTS_TOOLS_TOOL_TEST_SUPPORT_H
