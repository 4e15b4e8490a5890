// kova_test_support: see kova_test_support.h.
#include "kova_test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

// Runs programs and functions for the tests and captures what they print, and supplies the scratch
// directories, file access and text edits around that. A program gets a fork, a rebuilt
// environment and output files in the process's scratch area; a function runs either in a forked
// child behind a pipe or in this process with descriptor 1 redirected. Both function paths flush
// stdout before they switch, so that earlier buffered text doesn't land in the capture.
extern char **environ;

namespace kovatest {

namespace {

// Each test process works in a directory of its own, removed when the process ends; a
// child that ends through exit() (a death test's) leaves it to its parent.
struct ProcessScratch {
  // Declared before dir, whose initializer uses it.
  pid_t owner = getpid();
  fs::path dir = fs::path(KOVA_SCRATCH_DIR) / ("p" + std::to_string(owner));
  ProcessScratch() { fs::create_directories(dir); }
  ~ProcessScratch() {
    if (getpid() != owner) return;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

}  // namespace

const fs::path &scratchRoot() {
  // Created on the first call and destroyed at normal exit; _exit skips that.
  static ProcessScratch scratch;
  return scratch.dir;
}

ProgramRun run(const fs::path &cwd, const std::string &exe, const std::vector<std::string> &args,
               const Env &env) {
  // Gives each call its own file names, even when threads call at once.
  static std::atomic<int> serial{0};
  const std::string tag = std::to_string(++serial);
  const fs::path outPath = scratchRoot() / ("run-" + tag + ".out");
  const fs::path errPath = scratchRoot() / ("run-" + tag + ".err");

  std::map<std::string, std::string> vars;
  for (char **e = environ; *e != nullptr; ++e) {
    const char *eq = std::strchr(*e, '=');
    if (eq != nullptr) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  // Removed before the caller's changes are applied, so env can still set them.
  vars.erase("NDCFILES");
  vars.erase("SOURCE_DATE_EPOCH");
  for (const auto &[name, value] : env) {
    if (value) {
      vars[name] = *value;
    } else {
      vars.erase(name);
    }
  }
  std::vector<std::string> envText;
  for (const auto &[name, value] : vars) envText.push_back(name + "=" + value);
  std::vector<char *> envp;
  // Pointers into envText, taken after its last insertion; execve needs the closing null.
  for (std::string &e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{exe};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The strings and pointer arrays are ready before the fork, because allocating in the child of a
  // threaded process can hang on a lock another thread held.
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    // Files, unlike a pipe, can't fill up and block the program while the parent only waits.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output files are opened before chdir, but a relative exe is looked up from cwd.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(cwd.c_str()) != 0) {
      _exit(127);
    }
    execve(exe.c_str(), argv.data(), envp.data());
    // Reached only if execve fails. _exit avoids flushing stdio buffers copied from the parent.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return {-1, "", "fork or wait failed"};
  ProgramRun result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(outPath),
                    readFile(errPath)};
  std::error_code ignored;
  fs::remove(outPath, ignored);
  fs::remove(errPath, ignored);
  return result;
}

namespace {
std::string readAll(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}
}  // namespace

ChildRun runInChild(const std::function<void()> &fn) {
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) return {-1, "pipe failed"};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 1);
    close(fds[1]);
    fn();
    std::fflush(stdout);
    _exit(0);
  }
  // While the parent holds a write end, readAll would never see the end of the pipe.
  close(fds[1]);
  // Read before waiting: a child that writes more than the pipe holds would otherwise block for
  // good.
  ChildRun result{-1, readAll(fds[0])};
  close(fds[0]);
  int status = 0;
  // The pid check matters, as waitpid(-1) would wait for any child.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  }
  return result;
}

std::string captureStdout(const std::function<void()> &fn) {
  std::fflush(stdout);
  std::FILE *tmp = std::tmpfile();
  if (tmp == nullptr) return "";
  const int saved = dup(1);
  dup2(fileno(tmp), 1);
  fn();
  // Must come before descriptor 1 is restored, or buffered text would go to the real output.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::rewind(tmp);
  std::string out;
  for (int c; (c = std::fgetc(tmp)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(tmp);
  return out;
}

fs::path scratch(const std::string &name) {
  const fs::path dir = scratchRoot() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TempDir::TempDir(const std::string &prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place; on failure path_ stays empty and the destructor does
  // nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(path_)) names.push_back(e.path().filename());
  // Directory iteration has no set order.
  std::sort(names.begin(), names.end());
  return names;
}

// A file that can't be opened reads as an empty string.
std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string maskLineNumbers(const std::string &text) {
  // "line 12," is a source line; "data line 12 of file" (a row of long.dat) is not masked.
  static const std::regex sourceLine("line [0-9]+,");
  static const std::regex warningLine("Line #: [0-9]+");
  return std::regex_replace(std::regex_replace(text, sourceLine, "line #,"), warningLine,
                            "Line #: #");
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to) {
  // An empty pattern matches everywhere, so the loop would never end.
  if (from.empty()) return text;
  // The search resumes after the inserted text, so replacing "a" by "aa" in "ab" gives "aab" and
  // stops.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::vector<std::string> words(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // Skips any run of whitespace, so " a  b" gives "a" and "b" with no empty words.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace kovatest
