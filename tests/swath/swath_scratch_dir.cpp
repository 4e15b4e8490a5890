/*
 * Gives a test its own working directory, so code that opens files by bare name finds just what
 * the test put there. The constructor remembers the old directory before entering the new one,
 * write() records each file it creates, and the destructor uses both records to undo this. The
 * working directory is shared by the whole process, so overlapping objects must end in reverse
 * order of creation.
 */
#include "swath_scratch_dir.h"

#include "kova_test_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

ScratchDir::ScratchDir() {
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    throw std::runtime_error("getcwd failed");
  }
  previous_ = cwd;
  // Counts across objects, so a second one in the same process gets swath-2 rather than reusing
  // swath-1.
  static int serial = 0;
  dir_ = kovatest::scratch("swath-" + std::to_string(++serial)).string();
  if (chdir(dir_.c_str()) != 0) {
    throw std::runtime_error("chdir failed for " + dir_);
  }
}

ScratchDir::~ScratchDir() {
  if (chdir(previous_.c_str()) != 0) {
    std::perror("chdir back");
  }
  for (const std::string &name : files_) {
    std::remove((dir_ + "/" + name).c_str());
  }
  // Succeeds only on an empty directory, so a file not made through write() or copy() keeps it in
  // place.
  rmdir(dir_.c_str());
}

void ScratchDir::write(const std::string &name, const std::string &content) {
  std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) {
    throw std::runtime_error("cannot write " + name);
  }
  files_.push_back(name);
}

void ScratchDir::copy(const std::string &sourcePath, const std::string &name) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + sourcePath);
  }
  std::ostringstream content;
  content << in.rdbuf();
  write(name, content.str());
}

std::string readWholeFile(const std::string &path) { return kovatest::readFile(path); }

int openDescriptorCount() {
  DIR *dir = opendir("/proc/self/fd");
  if (dir == nullptr) {
    return -1;
  }
  int count = 0;
  while (readdir(dir) != nullptr) {
    // Also counts ".", ".." and the descriptor opendir holds, so compare two counts rather than
    // reading one as exact.
    ++count;
  }
  closedir(dir);
  return count;
}

std::string maskLineNumbers(const std::string &text) { return kovatest::maskLineNumbers(text); }
