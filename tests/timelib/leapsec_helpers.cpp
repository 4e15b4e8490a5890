#include "leapsec_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace kova_test {

ScopedNdcfiles::ScopedNdcfiles() : hadValue_(false) {
  const char *old = std::getenv("NDCFILES");
  if (old != nullptr) {
    hadValue_ = true;
    oldValue_ = old;
  }
}

ScopedNdcfiles::~ScopedNdcfiles() {
  if (hadValue_) {
    setenv("NDCFILES", oldValue_.c_str(), 1);
  } else {
    unsetenv("NDCFILES");
  }
}

void ScopedNdcfiles::set(const std::string &value) { setenv("NDCFILES", value.c_str(), 1); }

void ScopedNdcfiles::unset() { unsetenv("NDCFILES"); }

LeapSecDir::LeapSecDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kova-leapsec-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch directory");
  }
  path_ = buffer.data();
  env_.set(path_);
}

LeapSecDir::~LeapSecDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void LeapSecDir::write(const std::string &contents) const {
  std::ofstream out(filePath(), std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) {
    throw std::runtime_error("cannot write " + filePath());
  }
}

std::string leapLine(double jd, double a, double mjdBase, double c, const std::string &word) {
  char line[256];
  std::snprintf(line, sizeof line,
                " 2000 JAN  1 =JD %.1f  TAI-UTC= %.7f S + (MJD - %.0f.) X %.7f S %s\n", jd, a,
                mjdBase, c, word.c_str());
  return line;
}

std::string leapHeader() { return "test leap-second table: TAI-UTC = A + (MJD - B) X C\n"; }

std::string threeEntryTable(const std::string &lastWord) {
  return leapHeader() + leapLine(2448804.5, 27.0, 41317.0, 0.0, "OBSERVED") +
         leapLine(2450630.5, 31.0, 41317.0, 0.0, "OBSERVED") +
         leapLine(2451179.5, 32.0, 41317.0, 0.0, lastWord);
}

std::string shippedDataDir() { return KOVA_DATA_BUILD_DIR; }

double dayFraction(int hour, int minute, double second) {
  const double s = hour * 3600.0 + minute * 60.0 + second;
  return s / 86400.0;
}

}  // namespace kova_test
