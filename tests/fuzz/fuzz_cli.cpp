// fuzz_cli: the finder's command line, run as the real locatePasses program.
//
// The input gives the nine arguments: it is split at its first eight line breaks (the
// ninth argument takes the rest, line breaks included; missing ones are empty), and each
// argument ends at a zero byte if it holds one. The program runs in the build tree's data
// directory on the shipped data, with NDCFILES naming that directory, as a child process
// (fork and exec; a sanitized build of the program reports through the sanitizers'
// exit status). Properties:
//   - the program ends by itself (within a CPU-time limit far above the longest search)
//     with exit status 0 or 1, never by a signal;
//   - it writes nothing at all on standard error: no sanitizer report, no leak report,
//     none of its own messages;
//   - its standard output is not empty and begins with a line break, as every text it
//     prints first (usage, errors, notices, the report header) does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

constexpr int kArguments = 9;
constexpr rlim_t kCpuSeconds = 120;
constexpr int kSanitizerStatus = 86;

std::vector<std::string> splitArguments(const uint8_t *data, size_t size) {
  const std::string all(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> args;
  std::size_t at = 0;
  for (int k = 0; k < kArguments; ++k) {
    std::string arg;
    if (at <= all.size()) {
      const std::size_t end = k + 1 < kArguments ? all.find('\n', at) : std::string::npos;
      arg = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? all.size() + 1 : end + 1;
    }
    args.push_back(arg.substr(0, arg.find('\0')));
  }
  return args;
}

std::string readAll(const std::string &path) {
  std::string text;
  std::FILE *f = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(f != nullptr);
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    text.append(buffer, got);
  }
  std::fclose(f);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<std::string> args = splitArguments(data, size);
  const std::string outPath = kova_fuzz::scratchDir() + "/cli-stdout.txt";
  const std::string errPath = kova_fuzz::scratchDir() + "/cli-stderr.txt";

  std::vector<char *> argv;
  std::string program = KOVA_LOCATEPASSES;
  argv.push_back(&program[0]);
  std::vector<std::string> copies(args);
  for (std::string &a : copies) {
    argv.push_back(&a[0]);
  }
  argv.push_back(nullptr);

  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  FUZZ_CHECK(pid >= 0);
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(KOVA_DATA_BUILD_DIR) != 0) {
      _exit(127);
    }
    const struct rlimit cpu = {kCpuSeconds, kCpuSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
    setenv("NDCFILES", KOVA_DATA_BUILD_DIR, 1);
    setenv("ASAN_OPTIONS", "detect_leaks=1:exitcode=86:abort_on_error=0", 1);
    setenv("LSAN_OPTIONS", "exitcode=86", 1);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1:exitcode=86", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  FUZZ_CHECK(waited == pid);

  const std::string err = readAll(errPath);
  if (!err.empty()) {
    std::fprintf(stderr, "locatePasses wrote on standard error:\n%s\n", err.c_str());
  }
  FUZZ_CHECK(WIFEXITED(status));           // not a signal (a crash, or the CPU limit of a hang)
  FUZZ_CHECK(WEXITSTATUS(status) != 127);  // the program ran
  FUZZ_CHECK(WEXITSTATUS(status) != kSanitizerStatus);
  FUZZ_CHECK(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
  FUZZ_CHECK(err.empty());
  const std::string out = readAll(outPath);
  FUZZ_CHECK(!out.empty() && out[0] == '\n');
  return 0;
}
