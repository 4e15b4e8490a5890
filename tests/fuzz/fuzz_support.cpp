// fuzz_support.cpp: scratch directory, file writing and standard-output capture for the
// fuzz targets.
#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

}  // namespace kova_fuzz
