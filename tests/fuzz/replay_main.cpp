// replay_main.cpp: runs a fuzz target over stored inputs, for the normal test suite.
//
// Usage: <target>_replay PATH...   (each PATH a file, or a directory whose files are all
// replayed, in name order). Every input goes through the target's LLVMFuzzerTestOneInput
// exactly as libFuzzer would feed it; a broken property aborts. A run that finds no input
// at all fails, so that a mislaid corpus cannot pass unnoticed.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

void collect(const std::string &path, std::vector<std::string> &files) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return;
  }
  if (!S_ISDIR(st.st_mode)) {
    files.push_back(path);
    return;
  }
  DIR *dir = opendir(path.c_str());
  if (dir == nullptr) {
    return;
  }
  std::vector<std::string> names;
  while (const dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name[0] != '.') {
      names.push_back(path + "/" + name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    collect(name, files);
  }
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> files;
  for (int k = 1; k < argc; ++k) {
    collect(argv[k], files);
  }
  std::vector<std::vector<char>> inputs;
  for (const std::string &file : files) {
    std::ifstream in(file, std::ios::binary);
    inputs.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  if (LLVMFuzzerInitialize != nullptr) {
    LLVMFuzzerInitialize(&argc, &argv);
  }
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    std::fprintf(stderr, "replay: %s\n", files[k].c_str());
    // An empty input is fed from a valid (non-null) address, as libFuzzer does.
    static const uint8_t kEmpty = 0;
    const std::vector<char> &bytes = inputs[k];
    const uint8_t *data = bytes.empty() ? &kEmpty : reinterpret_cast<const uint8_t *>(bytes.data());
    LLVMFuzzerTestOneInput(data, bytes.size());
  }
  std::fprintf(stderr, "replay: %zu inputs ran with every property holding\n", files.size());
  return files.empty() ? 1 : 0;
}
