// fuzz_support.cpp: scratch directory, file writing and standard-output capture for the
// fuzz targets.
#include "fuzz_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The fuzzer's per-edge hit counters (-fsanitize=fuzzer: inline 8-bit counters), bounded by
// the linker's section symbols; absent (null) in a build without coverage.
extern "C" __attribute__((weak)) uint8_t __start___sancov_cntrs[];
extern "C" __attribute__((weak)) uint8_t __stop___sancov_cntrs[];
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace kova_fuzz {

namespace {

std::string *gScratch = nullptr;
int gCaptureFd = -1;

// Removes the scratch directory and the files the targets left in it (they write only
// plain files, directly inside it).
void removeScratch() {
  if (gScratch == nullptr) {
    return;
  }
  const std::string command = "rm -rf '" + *gScratch + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "fuzz: could not remove %s\n", gScratch->c_str());
  }
}

bool isWritableDir(const char *dir) {
  struct stat st;
  return dir != nullptr && *dir != '\0' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
         access(dir, W_OK) == 0;
}

}  // namespace

void fail(const char *file, int line, const char *what) {
  std::fflush(stdout);
  std::fprintf(stderr, "\n==fuzz== property broken at %s:%d: %s\n", file, line, what);
  std::abort();
}

const std::string &scratchDir() {
  if (gScratch == nullptr) {
    const char *base = std::getenv("TMPDIR");
    if (!isWritableDir(base)) {
      base = isWritableDir("/dev/shm") ? "/dev/shm" : "/tmp";
    }
    std::string pattern = std::string(base) + "/kova-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
      fail(__FILE__, __LINE__, "mkdtemp of the scratch directory");
    }
    gScratch = new std::string(buffer.data());
    std::atexit(removeScratch);
  }
  return *gScratch;
}

void writeFile(const std::string &path, const void *data, std::size_t size) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  if (size > 0) {
    FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
  }
  FUZZ_CHECK(std::fclose(f) == 0);
}

InScratchDir::InScratchDir() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
  FUZZ_CHECK(previous_ >= 0);
  FUZZ_CHECK(chdir(scratchDir().c_str()) == 0);
}

InScratchDir::~InScratchDir() {
  if (fchdir(previous_) != 0) {
    fail(__FILE__, __LINE__, "return to the previous working directory");
  }
  close(previous_);
}

int lowestFreeDescriptor() {
  const int fd = open("/dev/null", O_RDONLY);
  FUZZ_CHECK(fd >= 0);
  close(fd);
  return fd;
}

namespace {

// Shared with the child: its status, then the fuzzer's counters as the child left them.
struct SharedBlock {
  int status;
  uint8_t counters[1];  // gCounterBytes of them
};
SharedBlock *gShared = nullptr;
std::size_t gCounterBytes = 0;
int gDonePipe = -1;  // the child's end: one byte written when it has finished

void childFinish(int status) {
  std::fflush(stdout);
  gShared->status = status;
  if (gCounterBytes > 0) {
    std::memcpy(gShared->counters, __start___sancov_cntrs, gCounterBytes);
  }
  const char done = 1;
  if (write(gDonePipe, &done, 1) != 1) {
    _exit(kChildSanitizerStatus);
  }
  _exit(status);
}

void childOnExit(int status, void *) { childFinish(status); }

void childSanitizerDeath() { _exit(kChildSanitizerStatus); }

// Children that reported are reaped later, without waiting for the system to tear them
// down (which costs more than the run itself for a sanitizer-sized address space).
void reapFinishedChildren() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace

ChildOutcome runInChild(void (*body)(void *), void *arg, unsigned timeoutSeconds) {
  if (gShared == nullptr) {
    const uint8_t *begin = __start___sancov_cntrs;
    const uint8_t *end = __stop___sancov_cntrs;
    if (begin != nullptr && end > begin) {
      gCounterBytes = static_cast<std::size_t>(end - begin);
    }
    void *shared = mmap(nullptr, sizeof(SharedBlock) + gCounterBytes, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    FUZZ_CHECK(shared != MAP_FAILED);
    gShared = static_cast<SharedBlock *>(shared);
  }
  reapFinishedChildren();
  gShared->status = -1;
  if (gCounterBytes > 0) {
    std::memset(gShared->counters, 0, gCounterBytes);
  }
  int done[2];
  FUZZ_CHECK(pipe(done) == 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  FUZZ_CHECK(pid >= 0);
  if (pid == 0) {
    // The child. Its exit() runs childOnExit first (exit handlers run last-registered
    // first), which reports and ends the child before any exit handling of the fuzzer's
    // own runs.
    close(done[0]);
    gDonePipe = done[1];
    signal(SIGALRM, SIG_DFL);
    alarm(timeoutSeconds);
    if (__sanitizer_set_death_callback != nullptr) {
      __sanitizer_set_death_callback(childSanitizerDeath);
    }
    on_exit(childOnExit, nullptr);
    body(arg);
    childFinish(0);
  }
  close(done[1]);
  char byte = 0;
  ssize_t got;
  do {
    got = read(done[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  close(done[0]);

  ChildOutcome outcome{false, 0, 0};
  if (got == 1) {
    outcome.exited = true;
    outcome.status = gShared->status;
    if (gCounterBytes > 0) {
      for (std::size_t k = 0; k < gCounterBytes; ++k) {
        if (gShared->counters[k] > __start___sancov_cntrs[k]) {
          __start___sancov_cntrs[k] = gShared->counters[k];
        }
      }
    }
    return outcome;
  }
  // The child ended without reporting: a signal, or a sanitizer's own exit.
  int wstatus = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &wstatus, 0);
  } while (waited < 0 && errno == EINTR);
  FUZZ_CHECK(waited == pid);
  if (WIFEXITED(wstatus)) {
    outcome.exited = true;
    outcome.status = WEXITSTATUS(wstatus) == 0 ? kChildSanitizerStatus : WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    outcome.signal = WTERMSIG(wstatus);
  }
  return outcome;
}

void beginCapture() {
  std::fflush(stdout);
  if (gCaptureFd < 0) {
    const std::string path = scratchDir() + "/stdout.txt";
    gCaptureFd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(gCaptureFd >= 0);
    FUZZ_CHECK(dup2(gCaptureFd, STDOUT_FILENO) == STDOUT_FILENO);
  }
  FUZZ_CHECK(ftruncate(STDOUT_FILENO, 0) == 0);
  FUZZ_CHECK(lseek(STDOUT_FILENO, 0, SEEK_SET) == 0);
}

std::string endCapture() {
  std::fflush(stdout);
  const off_t end = lseek(STDOUT_FILENO, 0, SEEK_END);
  FUZZ_CHECK(end >= 0);
  std::string text(static_cast<std::size_t>(end), '\0');
  if (end > 0) {
    FUZZ_CHECK(pread(STDOUT_FILENO, &text[0], text.size(), 0) == static_cast<ssize_t>(end));
  }
  return text;
}

std::vector<std::string> argumentLines(const uint8_t *data, std::size_t size,
                                       std::size_t maxArguments) {
  const std::string all(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> args;
  std::size_t at = 0;
  while (args.size() < maxArguments) {
    const std::size_t end = all.find('\n', at);
    const std::string arg = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    args.push_back(arg.substr(0, arg.find('\0')));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return args;
}

}  // namespace kova_fuzz
